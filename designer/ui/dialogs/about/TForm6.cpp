/*
 * Builds the About box in code and fills in its build lines each time it is shown. The constructor
 * places a painted picture beside a column of labels whose build lines hold placeholder text.
 * FormShow replaces those lines with the results of aboutBuildLinesRead for strProgramFolder, so
 * strProgramFolder must be set before the box is shown. The fixed size constraint together with
 * adjustSize lets the box take the size of the new text before it is centred.
 */
#include "designer/ui/dialogs/about/TForm6.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/ui/dialogs/about/AboutBuilds.h"
#include "designer/ui/views/DialogButtons.h"
#include "designer/ui/views/DialogPlacement.h"
#include "platform/widgets/NamedObject.h"

namespace vantorell {
namespace {

// The product's picture: a cube of data, painted.
QPixmap productPicture() {
    constexpr int kSize = 64;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(32, 48, 96), 1.5));
    // Each pair of faces shares an edge that runs through the front corner (32,30). The brush
    // darkens from the top face to the left face to the right face, which gives the cube its
    // depth.
    const QPointF top[] = {{32, 6}, {58, 18}, {32, 30}, {6, 18}};
    const QPointF left[] = {{6, 18}, {32, 30}, {32, 60}, {6, 46}};
    const QPointF right[] = {{32, 30}, {58, 18}, {58, 46}, {32, 60}};
    painter.setBrush(QColor(150, 180, 230));
    painter.drawPolygon(top, 4);
    painter.setBrush(QColor(70, 110, 190));
    painter.drawPolygon(left, 4);
    painter.setBrush(QColor(40, 80, 160));
    painter.drawPolygon(right, 4);
    return picture;
}

QLabel* text(const char* name, const char* caption, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(caption), parent), name);
}

}  // namespace

TForm6::TForm6(QWidget* parent) : ModelessDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    // A fixed size constraint holds the dialog at its layout's size hint. The user cannot resize
    // it, and it grows or shrinks with its labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* heading = new QHBoxLayout;
    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(productPicture());
    heading->addWidget(Image1, 0, Qt::AlignTop);
    auto* product = new QVBoxLayout;
    sttProductName = text("sttProductName", "Vantorell", this);
    QFont big = sttProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    sttProductName->setFont(big);
    product->addWidget(sttProductName);
    lblAboutCompany = text("lblAboutCompany", "by Orvane Dovozerodi Ltd.", this);
    product->addWidget(lblAboutCompany);
    lblAboutVersion = text("lblAboutVersion", "Version 2", this);
    product->addWidget(lblAboutVersion);
    product->addSpacing(8);
    lblAboutGUIBuild = text("lblAboutGUIBuild", "GUI Build: ??", this);
    product->addWidget(lblAboutGUIBuild);
    lblAboutPointsEngineBuild = text("lblAboutPointsEngineBuild", "Points Engine Build: ??", this);
    product->addWidget(lblAboutPointsEngineBuild);
    lblAboutSQLInterfaceBuild = text("lblAboutSQLInterfaceBuild", "SQL Interface Build: ??", this);
    product->addWidget(lblAboutSQLInterfaceBuild);
    heading->addLayout(product);
    layout->addLayout(heading);

    const DialogButtons buttons = dialogButtonsCreate(*this, false);
    btnOk = buttons.ok;
    btnOk->setDefault(true);
    layout->addLayout(buttons.row);
    connect(btnOk, &QPushButton::clicked, this, &TForm6::btnOkClick);
}

void TForm6::btnOkClick() {
    close();
}

// The versions are read again on every show, so the lines match the programs in the folder at that
// moment. The three file reads happen here rather than at start-up.
void TForm6::FormShow() {
    const AboutBuildLines lines = aboutBuildLinesRead(strProgramFolder);
    lblAboutGUIBuild->setText(QString::fromStdString(lines.gui));
    lblAboutPointsEngineBuild->setText(QString::fromStdString(lines.pointsEngine));
    lblAboutSQLInterfaceBuild->setText(QString::fromStdString(lines.sqlInterface));
    adjustSize();
    centreOnScreen(*this);
}

}  // namespace vantorell
