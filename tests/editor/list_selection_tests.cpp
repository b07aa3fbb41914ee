// The symbol list's range selection and cell painting, and the top panel's
// editable combo boxes.
#include "tests/editor/EditorWindowFixture.h"
#include "tests/editor/LibraryFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

#include <cstdlib>

namespace {

// Styles shade the highlight a little (Fusion's gradient); near is enough.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
}

class ListSelection : public TEditorWindowFixture {
protected:
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at)
    {
        QWidget* viewport = Main->DrawGrid1->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QImage Grab() { return Main->DrawGrid1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A drag over the list extends the highlighted range; only the cell where
// the press happened is shown, once.
TEST_F(ListSelection, ADragExtendsTheRangeAndShowsOnlyThePressedCell)
{
    Prompts.OpenAnswers = {Write("six.glb", MakeLibrary(6))};
    Start();
    int shown = 0;
    QObject::connect(Main->DrawGrid1, &TDrawGrid::Click, [&] { ++shown; });
    const QString tmpWmf = Dir.filePath("tmp.wmf");
    QFile::remove(tmpWmf);

    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, CellCentre(0, 1));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Main->Document.CurrentSymbol, 1);
    QFile::remove(tmpWmf);
    for (const auto& [row, col] : {std::pair{1, 0}, {1, 1}, {2, 0}}) {
        SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, CellCentre(row, col));
        EXPECT_EQ(shown, 1) << "crossing cell " << row << "," << col;
    }
    SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, CellCentre(2, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Main->Document.CurrentSymbol, 1);
    EXPECT_EQ(Main->Panel3->Edit1->text(), "102");
    EXPECT_FALSE(QFile::exists(tmpWmf)) << "no redraw while dragging";
    EXPECT_EQ(Main->DrawGrid1->Row(), 0);
    EXPECT_EQ(Main->DrawGrid1->Col(), 1);
    EXPECT_EQ(Main->DrawGrid1->selectionModel()->selectedIndexes().size(), 6) << "rows 0 to 2, both columns";

    // A plain click afterwards chooses one cell again.
    QTest::mouseClick(Main->DrawGrid1->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(Main->Document.CurrentSymbol, 3);
    EXPECT_EQ(Main->DrawGrid1->selectionModel()->selectedIndexes().size(), 1);
}

// The current cell: the highlight colour while the list has no focus, only
// a focus frame while it has. Cell 0 draws no thumbnail, so the cell's
// background shows.
TEST_F(ListSelection, TheCurrentCellIsHighlightedWithoutFocusAndFramedWithIt)
{
    Prompts.OpenAnswers = {Write("four.glb", MakeLibrary(4))};
    Start();
    QApplication::setActiveWindow(Main.get());
    const QRgb highlight = Main->DrawGrid1->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRect cell = Main->DrawGrid1->visualRect(Main->DrawGrid1->model()->index(0, 0));

    struct TCase {
        const char* What;
        QWidget* Focus;
        bool Highlighted;
        bool Framed;
    };
    for (const TCase& c : {TCase{"focus elsewhere", Main->Panel3->Edit1, true, false},
                           TCase{"focus on the list", Main->DrawGrid1, false, true}}) {
        SCOPED_TRACE(c.What);
        c.Focus->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(Main->DrawGrid1->hasFocus(), c.Focus == Main->DrawGrid1);
        const QImage image = Grab();
        EXPECT_EQ(Near(image.pixel(cell.center()), highlight), c.Highlighted);
        // The frame lies along the cell's edge, inside it.
        int framePixels = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            framePixels += image.pixel(x, cell.top()) != image.pixel(cell.center());
        EXPECT_EQ(framePixels > cell.width() / 3, c.Framed) << framePixels;
    }
}

// Typed values are used, never added to the lists.
TEST_F(ListSelection, TheEditableComboBoxesNeverAddTypedValues)
{
    Prompts.OpenAnswers = {std::nullopt};
    Start();
    for (QComboBox* combo : {Main->Panel1->cbScale, Main->Panel1->cbRotate}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        const int count = combo->count();
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "37");
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(combo->currentText(), "37");
        EXPECT_EQ(combo->count(), count);
        EXPECT_EQ(combo->findText("37"), -1);
    }
}

}  // namespace
