/*
 * Finds clashes among node names and codes and generates free codes, either by walking the tree on
 * each call or through DimsCatsCodeRegistry, which keeps the taken codes in a set and remembers
 * per base where the search for a free number stopped.
 */
#include "designer/editing/DimsCatsCodes.h"

#include "common/ShortString.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {
namespace {

constexpr std::size_t kCodeLimit = 25;  // bytes of a code in a model record
constexpr long long kLastNumber = 1000000;

// The defaults are static so that the returned reference stays valid after the call.
const std::string& defaultBase(const std::string& base, bool dimension) {
    static const std::string dim = kDimensionCodeBase;
    static const std::string cat = kCategoryCodeBase;
    return !base.empty() ? base : dimension ? dim : cat;
}

}  // namespace

std::string strCodeNumbered(const std::string& base, long long n) {
    const std::string number = std::to_string(n);
    // The base keeps 25 minus the number's length in bytes: with n = 12, at most 23 bytes of base
    // remain.
    return cutUtf8(base, kCodeLimit - number.size()) + number;
}

const std::string& strNodeCode(const TreeNode& node) {
    static const std::string none;
    const TDimsCatsData* data = nodeData(node);
    return data != nullptr ? data->strCode : none;
}

TreeNode* tneTreeIsValueUnique(TreeNode& node, const std::string& value, int scope, bool skipSelf) {
    if (scope == 0) {
        for (TreeNode* n = tneTreeNodeFirstSibling(&node); n != nullptr; n = n->getNextSibling()) {
            if ((!skipSelf || n != &node) && n->text() == value) {
                return n;
            }
        }
    } else if (scope == 1) {
        for (TreeNode* n = node.owner().getFirstNode(); n != nullptr; n = n->getNext()) {
            if ((!skipSelf || n != &node) && strNodeCode(*n) == value) {
                return n;
            }
        }
    }
    return nullptr;
}

std::string strTreeCalcNextCode(const NodeTree& tree, int lowestLevel, int highestLevel,
                                const std::string& base) {
    std::unordered_set<std::string> taken;
    for (TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        const int level = n->level();
        if (level >= lowestLevel && level <= highestLevel) {
            taken.insert(strNodeCode(*n));
        }
    }
    long long n = 1;
    // The search stops at 1,000,000, so that number is returned even when it is taken.
    while (n < kLastNumber && taken.count(strCodeNumbered(base, n)) != 0) {
        ++n;
    }
    return strCodeNumbered(base, n);
}

std::string strDimsCatsCalcNextCode(TreeNode& node, const std::string& base) {
    DimsCatsCodeRegistry registry;
    for (TreeNode* n = node.owner().getFirstNode(); n != nullptr; n = n->getNext()) {
        // The node's own code is left out, so a node can get its current code back.
        if (n != &node) {
            registry.take(strNodeCode(*n));
        }
    }
    return registry.next(base, node.level() == 0);
}

void DimsCatsCodeRegistry::addTree(const NodeTree& tree) {
    for (TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        take(strNodeCode(*n));
    }
}

void DimsCatsCodeRegistry::take(const std::string& code) {
    // Empty codes are never stored, so nodes without data block nothing.
    if (!code.empty()) {
        codes_.insert(code);
    }
}

std::string DimsCatsCodeRegistry::next(const std::string& base, bool dimension) {
    const std::string& b = defaultBase(base, dimension);
    std::string code = cutUtf8(b, kCodeLimit);
    // The cut base alone is used when it is free; only otherwise is a number added.
    if (taken(code)) {
        // Codes are only ever added here, so the first free number never goes down.
        long long& n = firstFree_.try_emplace(b, 1).first->second;
        // n is a reference into firstFree_, so its advance persists: with CAT, CAT1 and CAT2 taken
        // it goes from 1 to 3, and the next call for CAT resumes at 3.
        while (n < kLastNumber && taken(strCodeNumbered(b, n))) {
            ++n;
        }
        code = strCodeNumbered(b, n);
    }
    // Taking the result keeps the next call from handing it out again.
    take(code);
    return code;
}

}  // namespace vantorell
