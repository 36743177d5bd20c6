// The real engine program deciphering an enciphered file that was damaged on its way: a bit
// flipped in the body or in the check value, or the file cut short. A damaged file is
// deciphered all the same but is no success; a file cut inside its body writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/cipher/CipherRequest.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TempFolder.h"

namespace vantorell::engine {
namespace {

using test::ChildProgram;
using test::TempFolder;

constexpr int kRan = 0;
constexpr int kCipherFailed = 3;
constexpr int kDamaged = 4;
constexpr auto kDeadline = std::chrono::seconds(60);
// Some eleven thousand body lines, read one by one (stages A and C).
constexpr std::size_t kPlainSize = 700'000;

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The offset of a byte character in the middle of the body whose lowest bit can flip
// without leaving the characters that carry a byte.
std::size_t flippableBodyCharacter(const std::string& file) {
    std::size_t at = file.find("\nM\n") + 3;
    at += (file.size() - at) / 2;
    at = file.find('\n', at) + 1;  // the start of a body line: its blank
    for (std::size_t group = 0; group < 16; ++group) {
        for (std::size_t k = 1; k <= 4; ++k) {
            const std::size_t i = at + 1 + group * 5 + k;
            if (file[i] >= 40 && file[i] <= 100) {
                return i;
            }
        }
    }
    ADD_FAILURE() << "no body character to flip";
    return at + 2;
}

TEST(DamagedInput, IsDecipheredButNoSuccessAndACutBodyWritesNothing) {
    TempFolder dir;
    const std::string plain = test::randomBytes(kPlainSize, 11);
    dir.write("plain.bin", plain);
    const CipherResult made =
        CipherFile(test::encipherRequest(dir.file("plain.bin"), dir.file("whole.bec")));
    ASSERT_TRUE(made.ok()) << made.message;
    const std::string whole = dir.read("whole.bec");
    dir.write("dec.bec", "F\nsealed.bec\nO\nout.bin\nP\nsecret\nS\nsecond-key\nE\n");

    const std::size_t checkLine = whole.rfind('\n', whole.size() - 2) + 1;
    const std::string storedText = whole.substr(checkLine, whole.size() - checkLine - 1);
    const int stored = std::stoi(storedText);
    ASSERT_GE(storedText.size(), 2U) << "the cut below needs a check value of two characters";

    std::string bodyFlipped = whole;
    bodyFlipped[flippableBodyCharacter(whole)] ^= 1;
    std::string checkFlipped = whole;
    checkFlipped[whole.size() - 2] ^= 1;  // its last digit, still a digit
    const std::size_t lastBodyLine = whole.rfind('\n', checkLine - 2) + 1;

    struct Case {
        const char* what;
        std::string file;
        int status;
        bool written;            // the output is there, as long as the plain file
        bool whole;              // and it is the plain file
        std::string storedSaid;  // the check values named on standard error, when damaged
        std::string computedSaid;
    } cases[] = {
        {"whole file", whole, kRan, true, true, "", ""},
        // The body character and the value computed over it differ in their lowest bit.
        {"body bit flipped", bodyFlipped, kDamaged, true, false, storedText,
         std::to_string(stored ^ 1)},
        {"check value bit flipped", checkFlipped, kDamaged, true, true,
         checkFlipped.substr(checkLine, storedText.size()), storedText},
        {"last line cut", whole.substr(0, whole.size() - 2), kDamaged, true, true,
         storedText.substr(0, storedText.size() - 1), storedText},
        {"last body line cut", whole.substr(0, lastBodyLine + 20), kCipherFailed, false, false, "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("sealed.bec", c.file);
        std::filesystem::remove(dir.file("out.bin"));
        ChildProgram run(VANTORELL_ENGINE_EXE, {"-BK7#LmmP", "-fdec.bec", "-d"}, dir.path());
        EXPECT_EQ(run.finish(kDeadline), c.status);
        const std::string said = run.standardError();

        ASSERT_EQ(std::filesystem::exists(dir.file("out.bin")), c.written);
        if (c.written) {
            const std::string out = dir.read("out.bin");
            EXPECT_EQ(out.size(), plain.size());
            EXPECT_EQ(out == plain, c.whole);
        }
        if (c.status == kRan) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(lineCount(said), 1U) << said;
        if (c.status == kDamaged) {
            EXPECT_EQ(said, "tqmx01: sealed.bec is damaged: the stored check value is " +
                                c.storedSaid + ", the computed one " + c.computedSaid +
                                "; out.bin was written, but its content cannot be trusted\n");
        } else {
            EXPECT_EQ(said.rfind("tqmx01: nothing was written: body line ", 0), 0U) << said;
        }
    }
}

}  // namespace
}  // namespace vantorell::engine
