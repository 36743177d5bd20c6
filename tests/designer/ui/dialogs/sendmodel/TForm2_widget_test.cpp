// The Send Model dialog on the designer's real windows: opened by the main window's command,
// showing its session's stages, and taking the user's input, with the test's cube server and
// maker's site on loopback.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <algorithm>

#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "platform/FileSystem.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/CubeDialogWindows.h"

namespace vantorell {
namespace {

using test::kCubePassword;

// Runs the Send Model dialog against the loopback servers; with this account the acceptance stage
// allows 1 cube, and the add limit tested below relies on that.
class SendModelDialog : public ::testing::Test, public test::CubeDialogWindows {
protected:
    void SetUp() override {
        // The seeded LastUserID "ann" is what the user field shows when the dialog opens.
        ASSERT_TRUE(
            start(test::accountFile("enabled", 1), "[Send Model Form]\r\nLastUserID=ann\r\n"))
            << failure;
        dialog = windows->Form2.get();
    }

    // Opens the dialog from the toolbar and then runs the shared login on its stages view.
    void logIn() {
        main->tbnFileSendModel->trigger();
        CubeDialogWindows::logIn(*dialog->stages);
    }

    TForm2* dialog = nullptr;
};

TEST_F(SendModelDialog, TheCommandShowsIdentificationAndCloseKeepsTheUserId) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Send Model"));
    // The title bar has no close button, so the dialog can only be closed through btnClose or
    // Escape.
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    main->mnuFileSendModel->trigger();
    ASSERT_TRUE(dialog->isVisible());
    // The dialog is not modal, yet the main window is disabled while it is open.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_FALSE(main->isEnabled());
    CubeStagesView& s = *dialog->stages;
    EXPECT_EQ(s.edtUserID->text(), QStringLiteral("ann"));
    EXPECT_EQ(s.metPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(s.btnIdentification->isEnabled());
    // lblProgress is indexed by stage, and index 1 shows the identification text.
    EXPECT_EQ(s.lblProgress[1]->text(), QStringLiteral("Waiting for identification."));
    EXPECT_EQ(dialog->lblAcceptanceProgress->text(), QStringLiteral("Waiting for authentication."));
    EXPECT_FALSE(dialog->btnAcceptanceYes->isEnabled());
    EXPECT_FALSE(dialog->sgdSelectionFiles->isEnabled());
    // This 500 ms timer drives the blinking stage image and runs only while the dialog is shown.
    EXPECT_EQ(s.tmrStageImageTimer->interval(), 500);
    EXPECT_TRUE(s.tmrStageImageTimer->isActive());

    // The identification image blinks.
    const QImage lit = s.imgStage[0]->pixmap().toImage();
    // The image starts lit with template 1; the wait passes once it shows template 0, within five
    // seconds.
    EXPECT_EQ(lit, s.imgTemplates[1]->pixmap().toImage());
    EXPECT_TRUE(waitForMessages(
        [&] { return s.imgStage[0]->pixmap().toImage() == s.imgTemplates[0]->pixmap().toImage(); },
        std::chrono::seconds(5)));

    QTest::keyClicks(s.edtUserID, QStringLiteral("X"));
    EXPECT_EQ(s.edtUserID->text(), QStringLiteral("annx"));  // typed in lower case
    QTest::keyClicks(s.metPassword, QStringLiteral("pw"));
    // Identification becomes possible only when both the user id and the password are filled in.
    EXPECT_TRUE(s.btnIdentification->isEnabled());

    // Escape closes only while Close may be used.
    dialog->session.nulAuthenticationStateSet(true, 11);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->session.nulIdentificationStateSet(true, 11);
    QTest::mouseClick(s.btnClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(main->isEnabled());
    // Closing stops the blink timer and saves the user id that was typed.
    EXPECT_FALSE(s.tmrStageImageTimer->isActive());
    EXPECT_EQ(main->iniSettings->readString("Send Model Form", "LastUserID", ""), "annx");

    // Showing again starts over with the password cleared.
    main->mnuFileSendModel->trigger();
    // The password is cleared on every new showing, so identification is disabled again.
    EXPECT_EQ(s.metPassword->text(), QString());
    EXPECT_FALSE(s.btnIdentification->isEnabled());
}

TEST_F(SendModelDialog, LogsInAsksAndListsTheModelsToSend) {
    logIn();
    CubeStagesView& s = *dialog->stages;
    EXPECT_EQ(s.lblProgress[1]->text(), QStringLiteral("Authenticated."));
    EXPECT_EQ(dialog->lblAcceptanceProgress->text(),
              QStringLiteral("You are allowed to generate up to 1 cubes."));
    EXPECT_TRUE(dialog->btnAcceptanceYes->isEnabled());
    EXPECT_TRUE(s.btnClose->isEnabled());
    EXPECT_FALSE(s.edtUserID->isEnabled());
    // After authentication the identification image settles on template 3.
    EXPECT_EQ(s.imgStage[1]->pixmap().toImage(), s.imgTemplates[3]->pixmap().toImage());

    // Untitled model: Yes opens the file dialog at once.
    const std::string model = models.write(
        "m.vtm", readWholeFile(test::sourcePath("tests/designer/data/small_model.vtm")));
    // queueFiles answers a multiple-file open dialog with this single model.
    dialogs.queueFiles(std::vector<std::string>{model});
    QTest::mouseClick(dialog->btnAcceptanceYes, Qt::LeftButton);
    // Yes disables itself and enables the selection grid and the Send button.
    EXPECT_FALSE(dialog->btnAcceptanceYes->isEnabled());
    EXPECT_TRUE(dialog->sgdSelectionFiles->isEnabled());
    EXPECT_TRUE(dialog->btnSelection->isEnabled());
    const GridModel& rows = dialog->sgdSelectionFiles->gridModel();
    ASSERT_EQ(rows.rowCount(), 1);
    // Column 0 of the row holds the model's full path.
    EXPECT_EQ(rows.data(rows.index(0, 0), Qt::DisplayRole).toString().toStdString(), model);
    EXPECT_EQ(rows.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Requested Points"));

    // Letters typed into the requested points have no effect.
    StringGrid& grid = dialog->session.sgdSelectionFiles;
    dialog->sgdSelectionFiles->setFocus();
    // Column 3 is Requested Points, and row 1 is the model's row in the grid's own numbering.
    ASSERT_TRUE(grid.setCurrentCell(3, 1));
    grid.setEditorMode(true);
    // Processing events lets the cell editor take focus before focusWidget() is read.
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    for (const char c : std::string("7x")) {
        QTest::keyClick(editor, c);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // End puts the cursor after the current value, so "7" is appended and "x" is dropped: 40967 is
    // the earlier value followed by the 7.
    EXPECT_EQ(grid.cell(3, 1), "40967");

    // One cube left and one row listed: adding warns.
    messages.expect("Sorry, you have reached you maximum number of allowed cubes.");
    // The limit stops the add before any file dialog opens, so the count stays at the one dialog
    // from Yes.
    QTest::mouseClick(dialog->bbnSelectionFileAdd, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().size(), 1u);

    QTest::mouseClick(dialog->bbnSelectionFileDel, Qt::LeftButton);
    // Deleting the only row leaves nothing to send, and Send is disabled.
    EXPECT_EQ(grid.dataRowCount(), 0);
    EXPECT_FALSE(dialog->btnSelection->isEnabled());
}

TEST_F(SendModelDialog, NoAtAcceptanceGoesBackToIdentification) {
    logIn();
    QTest::mouseClick(dialog->btnAcceptanceNo, Qt::LeftButton);
    CubeStagesView& s = *dialog->stages;
    EXPECT_EQ(dialog->lblAcceptanceProgress->text(),
              QStringLiteral("Responded \"No\" to acceptance."));
    // Answering No sets the acceptance image to template 5 and enables identification again.
    EXPECT_EQ(s.imgStage[2]->pixmap().toImage(), s.imgTemplates[5]->pixmap().toImage());
    EXPECT_TRUE(s.edtUserID->isEnabled());
    EXPECT_TRUE(s.btnIdentification->isEnabled());
    // The password is kept, so the user can try again at once.
    EXPECT_EQ(s.metPassword->text().toStdString(), kCubePassword);
    // The server keeps the busy mark, so the next login is refused.
    QTest::mouseClick(s.btnIdentification, Qt::LeftButton);
    // The second login is refused because the earlier session left the server busy, and Close
    // stays available.
    EXPECT_EQ(s.lblProgress[1]->text(), QStringLiteral("Server busy, please try again later."));
    EXPECT_TRUE(s.btnClose->isEnabled());
}

// A failure's message with the plain words of a failed connection below it fits the
// progress text whole.
TEST_F(SendModelDialog, AFailedConnectionIsShownWhole) {
    main->tbnFileSendModel->trigger();
    const std::string message =
        "Authentication failed: 500 Control connection closed. Connection reset by peer "
        "(Winsock error #10054)\n\nproxy proxy.example.invalid:65535: connection reset";
    // The stage is set directly and the failure is reported without any network traffic.
    dialog->session.intStage = kStageAuthentication;
    dialog->session.nulStageFailed(message);
    const QLabel* progress = dialog->stages->lblProgress[kStageAuthentication];
    EXPECT_EQ(progress->text().toStdString(), message);
    // An empty tool tip means the label shows the full message; a cut text would carry the whole
    // message in its tip instead.
    EXPECT_TRUE(progress->toolTip().isEmpty());  // nothing was cut
}

// A model whose protected copy cannot carry its names is marked on its row as it is added:
// its text in red and the writer's reason as the row's tip.
TEST_F(SendModelDialog, AModelThatCannotBeSentIsMarkedOnItsRow) {
    logIn();
    const std::string accented =
        models.write("sales.vtm", readWholeFile(test::sourcePath("examples/sales.vtm")));
    dialogs.queueFiles(std::vector<std::string>{accented});
    QTest::mouseClick(dialog->btnAcceptanceYes, Qt::LeftButton);
    GridView& view = *dialog->sgdSelectionFiles;
    const GridModel& rows = view.gridModel();
    ASSERT_EQ(rows.rowCount(), 1);
    const std::string tip = rows.data(rows.index(0, 0), Qt::ToolTipRole).toString().toStdString();
    EXPECT_NE(tip.find("cannot be carried by a protected copy"), std::string::npos) << tip;

    // Counts the strongly red pixels inside a cell's rectangle, clipped to the grabbed image of
    // the grid.
    const auto reddish = [&](const Rect& cell) {
        const QImage image = view.grab().toImage();
        int count = 0;
        for (int y = std::max(cell.top, 0); y <= std::min(cell.bottom, image.height() - 1); ++y) {
            for (int x = std::max(cell.left, 0); x <= std::min(cell.right, image.width() - 1);
                 ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 120 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        return count;
    };
    // Only the first of the two cells checked shows red text, so a red count in the other one
    // would mean the mark had spread across the row.
    EXPECT_GT(reddish(view.cellRect(0, 1)), 0);
    EXPECT_EQ(reddish(view.cellRect(0, 0)), 0);
}

}  // namespace
}  // namespace vantorell
