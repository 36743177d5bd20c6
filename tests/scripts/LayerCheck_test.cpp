// The layer check (scripts/check-layers.py): the source tree keeps its layers, and the check
// finds each kind of include and link that runs against them, naming the file and line.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

constexpr int kDeadlineMs = 60000;

struct Checked {
    int status = -1;
    std::string output;
};

Checked checkLayers(const std::string& root) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("python3"),
              {QString::fromStdString(test::sourcePath("scripts/check-layers.py")),
               QString::fromStdString(root)});
    if (!run.waitForFinished(kDeadlineMs) || run.exitStatus() != QProcess::NormalExit) {
        run.kill();
        run.waitForFinished(kDeadlineMs);
        return {};
    }
    return {run.exitCode(), run.readAll().toStdString()};
}

// A small tree in the layers' folders whose includes and links all run downward.
void writeSoundTree(const TempFolder& root) {
    root.write("common/Text.h", "#pragma once\n");
    root.write("platform/Files.h", "#pragma once\n#include \"common/Text.h\"\n");
    root.write("platform/eventloop/Loop.cpp",
               "#include <QEventLoop>\n#include \"platform/Files.h\"\n");
    root.write("designer/model/Reader.cpp",
               "#include <string>\n#include \"designer/model/Reader.h\"\n"
               "#include \"platform/Files.h\"\n");
    root.write("designer/model/Reader.h", "#pragma once\n");
    root.write("designer/ui/views/View.cpp",
               "#include <QTableView>\n#include \"designer/model/Reader.h\"\n");
    root.write("designer/model/CMakeLists.txt",
               "vantorell_library(vantorell_designer_model LINK vantorell_platform\n"
               "    vantorell_common)\n");
    root.write("platform/CMakeLists.txt",
               "vantorell_library(vantorell_platform LINK vantorell_common)\n");
    root.write("common/CMakeLists.txt", "vantorell_library(vantorell_common)\n");
    root.write("designer/ui/views/CMakeLists.txt",
               "vantorell_library(vantorell_designer_views LINK vantorell_designer_model\n"
               "    Qt6::Widgets)\n");
}

TEST(LayerCheckTest, TheSourceTreeKeepsItsLayers) {
    const Checked checked = checkLayers(test::sourcePath(""));
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find(", 0 against the layer order"), std::string::npos)
        << checked.output;
}

TEST(LayerCheckTest, ASoundTreePasses) {
    TempFolder root;
    writeSoundTree(root);
    const Checked checked = checkLayers(root.path());
    EXPECT_EQ(checked.status, 0) << checked.output;
}

struct Fault {
    const char* file;
    const char* text;
    const char* reported;  // the line the check prints, in part
};

class LayerFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(LayerFaults, AreFoundWithTheirFileAndLine) {
    TempFolder root;
    writeSoundTree(root);
    root.write(GetParam().file, GetParam().text);
    const Checked checked = checkLayers(root.path());
    EXPECT_EQ(checked.status, 1) << checked.output;
    EXPECT_NE(checked.output.find(GetParam().reported), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find(", 1 against the layer order"), std::string::npos)
        << checked.output;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LayerFaults,
    ::testing::Values(
        // A lower layer reaches up into the windows.
        Fault{"designer/model/Writer.cpp",
              "#include <string>\n#include \"designer/ui/views/View.h\"\n",
              "designer/model/Writer.cpp:2: includes designer/ui/views/View.h "
              "(designer/ui/views), which designer/model may not use"},
        // One dialog reaches into another beside it.
        Fault{"designer/ui/dialogs/about/TForm6.cpp",
              "#include \"designer/ui/dialogs/sendmodel/TForm2.h\"\n",
              "designer/ui/dialogs/about/TForm6.cpp:1: includes "
              "designer/ui/dialogs/sendmodel/TForm2.h"},
        // The engine's two programs' code stays apart from the designer's.
        Fault{"engine/cipher/CipherFile.cpp", "\n\n#include \"designer/model/Reader.h\"\n",
              "engine/cipher/CipherFile.cpp:3: includes designer/model/Reader.h"},
        // Qt where a layer has none, and widgets where it has Qt Core only.
        Fault{"engine/cipher/Rounds.cpp", "#include <QObject>\n",
              "engine/cipher/Rounds.cpp:1: includes <QObject> (QtCore), which engine/cipher "
              "may not use (Qt: none)"},
        Fault{"designer/cubeserver/Session.cpp", "#include <vector>\n#include <QWidget>\n",
              "designer/cubeserver/Session.cpp:2: includes <QWidget> (QtWidgets)"},
        // A folder that stands in no layer.
        Fault{"designer/misc/Helper.h", "#pragma once\n",
              "designer/misc/Helper.h:1: the folder designer/misc has no layer"},
        // A library that links a layer above it, or Qt where its layer has none.
        Fault{"designer/editing/CMakeLists.txt",
              "# The editors.\nvantorell_library(vantorell_designer_editing\n"
              "    LINK vantorell_designer_views)\n",
              "designer/editing/CMakeLists.txt:2: vantorell_designer_editing links "
              "vantorell_designer_views"},
        Fault{"engine/cipher/CMakeLists.txt",
              "vantorell_library(vantorell_engine_cipher LINK vantorell_platform Qt6::Core)\n",
              "engine/cipher/CMakeLists.txt:1: vantorell_engine_cipher links Qt6::Core"},
        // Qt's versionless names are Qt all the same; a name nobody knows is no way round.
        Fault{"designer/cubeserver/CMakeLists.txt",
              "vantorell_library(vantorell_designer_cubeserver LINK Qt::Widgets)\n",
              "designer/cubeserver/CMakeLists.txt:1: vantorell_designer_cubeserver links "
              "Qt::Widgets"},
        Fault{"engine/cipher/CMakeLists.txt",
              "vantorell_library(vantorell_engine_cipher LINK vantorell_elsewhere)\n",
              "engine/cipher/CMakeLists.txt:1: vantorell_engine_cipher links "
              "vantorell_elsewhere, which the check does not know"}));

}  // namespace
}  // namespace vantorell
