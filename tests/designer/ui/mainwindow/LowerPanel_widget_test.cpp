// The lower panel of the shown main window: the panes above it keep their place when it
// hides, and it shows the current node's current data after a rename and after an import.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "designer/editing/DocumentPorts.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeView.h"
#include "tests/support/ShownModel.h"

namespace vantorell {
namespace {

using test::ShownModel;
using Texts = std::vector<std::string>;

// Example model opened by every test in this file; the node names, measures and values the tests
// expect are the ones stored in it.
constexpr const char* kSales = "examples/sales.vtm";

TEST(LowerPanel, ThePanesAboveKeepTheirPlaceWhenItHides) {
    ShownModel shown(kSales);
    TForm1& form = shown.form();
    // Rectangle of a widget in the form's own coordinates, so a pane that shifts inside its
    // parent, or whose parent moves, compares unequal.
    const auto place = [&form](const QWidget* w) {
        return QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
    };
    // Taken while the panel shows; every later place check compares against these two.
    const QRect tree = place(form.tvwDimsCats);
    const QRect measures = place(form.sgdMeasures);
    ASSERT_TRUE(form.pclValues->isVisible());

    // Unit price is weighted over Product: a region's group has nothing to show.
    shown.clickNode("Region/North");
    // Row 3 of the name column selects the third measure, the weighted one the comment above
    // describes.
    shown.clickCell(*form.sgdMeasures, kMeasuresName, 3);
    EXPECT_FALSE(form.pclValues->isVisible());
    EXPECT_EQ(place(form.tvwDimsCats), tree);
    EXPECT_EQ(place(form.sgdMeasures), measures);
    // The place it leaves says why.
    EXPECT_TRUE(form.lblValuesPanelHidden->isVisible());
    // The text names both the measure and the dimension its ratios are kept by, so it shows the
    // weighted case chose the message.
    EXPECT_EQ(form.lblValuesPanelHidden->text().toStdString(),
              "The weighted measure \"Unit price\" has its ratios by the dimension \"Product\": "
              "select that dimension or one of its categories to edit them.");

    // Back on the first measure, the panel returns and the reason label hides, with the tree still
    // in place.
    shown.clickCell(*form.sgdMeasures, kMeasuresName, 1);
    EXPECT_TRUE(form.pclValues->isVisible());
    EXPECT_FALSE(form.lblValuesPanelHidden->isVisible());
    EXPECT_EQ(place(form.tvwDimsCats), tree);

    // Without measures the panel hides as well.
    for (int i = 0; i < 3; ++i) {
        // One click for each of the model's three measures leaves it with none.
        shown.clickButton(*form.tbnMeasureRem);
    }
    EXPECT_FALSE(form.pclValues->isVisible());
    // The label now gives the no-measure reason, so its text follows whichever case hid the panel.
    EXPECT_EQ(form.lblValuesPanelHidden->text().toStdString(),
              "The model has no measure: add one in the measures grid to edit its values.");
    EXPECT_EQ(place(form.tvwDimsCats), tree);
    EXPECT_EQ(place(form.sgdMeasures), measures);
}

TEST(LowerPanel, ANewNodeShowsTheNameTypedForIt) {
    ShownModel shown(kSales);
    shown.clickNode("Product/Beverages");
    // Adding a sibling of Beverages and typing its name puts Juices right after Beverages, as the
    // list below shows.
    shown.clickButton(*shown.form().tbnDimsCatsAddSibling);
    shown.keys("Juices{Enter}");
    ASSERT_NE(shown.node("Product/Juices"), nullptr);
    const Texts rows = ShownModel::column(shown.editors().sgdMeasureValues, 0);
    EXPECT_EQ(rows, (Texts{"Beverages and Revenue", "Juices and Revenue", "Snacks and Revenue",
                           "Gift Cards and Revenue"}));

    // A dimension renamed shows its new name in both lower grids.
    shown.clickNode("Product");
    // F2 on the tree edits the selected dimension's name in place.
    QTest::keyClick(shown.form().tvwDimsCats, Qt::Key_F2);
    shown.keys("Goods{Enter}");
    // Row 1 is the first data row of both grids; neither needs a new selection to show the new
    // name.
    EXPECT_EQ(shown.editors().sgdMeasureValues.cell(0, 1), "Goods and Revenue");
    EXPECT_EQ(shown.editors().sgdIrregularities.cell(0, 1), "Goods and Revenue");
}

TEST(LowerPanel, ANodeSelectedByKeysIsShownAsAClickedOne) {
    ShownModel shown(kSales);
    const StringGrid& values = shown.editors().sgdMeasureValues;
    shown.clickNode("Product");
    ASSERT_EQ(ShownModel::column(values, 0), (Texts{"Product and Revenue"}));

    shown.keys("{Right}{Down}");  // opens Product, then down to Beverages
    ASSERT_EQ(shown.editors().tvwDimsCats.selected(), shown.node("Product/Beverages"));
    // Moving by keys reloads the grid as a click does: the three categories of Product, with their
    // values in column 2.
    EXPECT_EQ(ShownModel::column(values, 0),
              (Texts{"Beverages and Revenue", "Snacks and Revenue", "Gift Cards and Revenue"}));
    EXPECT_EQ(ShownModel::column(values, 2), (Texts{"550000", "380000", "70000"}));

    // Past the last category of Product to the next dimension, and back up by Left.
    shown.keys("{Down}{Down}{Down}");
    // Three steps pass Snacks and Gift Cards and leave Product for the next dimension, Region.
    ASSERT_EQ(shown.editors().tvwDimsCats.selected(), shown.node("Region"));
    EXPECT_EQ(ShownModel::column(values, 0), (Texts{"Region and Revenue"}));
    // Up returns to Gift Cards, and Left, from a child, moves to its parent Product.
    shown.keys("{Up}{Left}");
    ASSERT_EQ(shown.editors().tvwDimsCats.selected(), shown.node("Product"));
    EXPECT_EQ(ShownModel::column(values, 0), (Texts{"Product and Revenue"}));
}

TEST(LowerPanel, AMeasureNamedByEnterShowsItsNameInBothLowerGrids) {
    ShownModel shown(kSales);
    TForm1& form = shown.form();
    const StringGrid& values = shown.editors().sgdMeasureValues;
    shown.clickNode("Product/Beverages");
    // Row 1 selects Revenue's name cell; typing replaces the name and Enter commits the rename.
    shown.clickCell(*form.sgdMeasures, kMeasuresName, 1);
    shown.keys("Sales{Enter}");
    EXPECT_EQ(ShownModel::column(values, 0),
              (Texts{"Beverages and Sales", "Snacks and Sales", "Gift Cards and Sales"}));
    // The irregularities grid names the dimension, Product, where the values grid names its
    // categories.
    EXPECT_EQ(shown.editors().sgdIrregularities.cell(0, 1), "Product and Sales");

    // A measure added is named as it is typed.
    shown.clickButton(*form.tbnMeasureAdd);
    shown.keys("Margin{Enter}");
    EXPECT_EQ(ShownModel::column(values, 0),
              (Texts{"Beverages and Margin", "Snacks and Margin", "Gift Cards and Margin"}));
}

// Units takes Revenue's values and irregularity type from the same model.
class UnitsFromRevenue : public ImportDialogPort {
public:
    // Confirms the dialog on the given file, reads that file's model into the result and maps the
    // measures onto it.
    ImportDialogResult run(const std::string& fileName) override {
        ImportDialogResult result;
        result.confirmed = true;
        result.fileName = fileName;
        std::int32_t points = 0;
        // Checked rather than asserted, so a failed read marks the test but the result is still
        // returned.
        EXPECT_TRUE(flgReadFile(fileName, points, result.model));
        // One entry per measure of the shown model; the second, Units, gets 0, the imported
        // model's first measure, Revenue.
        result.measures = {-1, 0, -1};
        result.dimensions.resize(result.model.dimensions.size());
        return result;
    }
};

TEST(LowerPanel, AnImportShowsThePagesItsMeasuresNeed) {
    ShownModel shown(kSales);
    TForm1& form = shown.form();
    shown.clickNode("Product/Beverages");
    // Row 2 selects Units, whose values vary globally, so the irregularities page starts hidden.
    shown.clickCell(*form.sgdMeasures, kMeasuresName, 2);
    const int irregularities = form.pclValues->indexOf(form.tstIrregularities);
    ASSERT_FALSE(form.pclValues->isTabVisible(irregularities)) << "Units varies globally";

    UnitsFromRevenue dialog;
    // The form uses this dialog for the import; it is cleared right after, since the dialog is a
    // local declared after shown and is destroyed first.
    form.importDialog = &dialog;
    ASSERT_TRUE(form.flgFileImport(shown.file()));
    form.importDialog = nullptr;
    // Units now carries Revenue's irregularity type, and that type needs the irregularities page.
    EXPECT_EQ(shown.editors().sgdMeasures.cell(kMeasuresIrregularityType, 2),
              "Vary by Dim. + Up to 2 Families");
    EXPECT_TRUE(form.pclValues->isTabVisible(irregularities));
    EXPECT_EQ(shown.editors().sgdIrregularities.cell(0, 1), "Product and Units");
}

}  // namespace
}  // namespace vantorell
