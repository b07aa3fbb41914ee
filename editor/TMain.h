// TMain: the main window of the symbol editor, "Редактор примитивов для GIS".
//
// The window owns the library being edited and the editing state; every
// command is a handler named after its control and event. The implementation
// is split by concern:
//   TMainLayout.cpp   building the controls
//   TMainFile.cpp     start-up, load, save, closing
//   TMainList.cpp     the symbol list (thumbnails)
//   TMainView.cpp     ShowSymbol and the view's coordinate conversions
//   TMainCursors.cpp  the numbered cursors
//   TMainTools.cpp    the canvas tools and mouse editing
//   TMainObjectPanel.cpp, TMainObjectCommands.cpp  the object panel and commands
//   TMainSymbolPanel.cpp  the symbol panel and library commands
//   TMainPreviews.cpp the preview buttons
//   TMainPrint.cpp    printing
//   TMainHistory.cpp  undo, redo and finding a symbol
// Modal dialogs go through TUserPrompts; every command runs inside Guard, so
// a failing command shows its error and stops without leaving the event loop.
#pragma once

#include "CursorRegistry.h"
#include "EditHistory.h"
#include "FileStamp.h"
#include "GisMapTypes.h"
#include "GisTypes.h"
#include "MouseShift.h"
#include "SelectionGeometry.h"
#include "SymbolFind.h"
#include "UserPrompts.h"
#include "ViewMapping.h"

#include <QImage>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QToolButton;
class TDrawGrid;
class TImageView;
enum class TPreviewMode;

class TMain : public QMainWindow {
    Q_OBJECT
public:
    // The prompts must outlive the window.
    explicit TMain(TUserPrompts& prompts, QWidget* parent = nullptr);
    ~TMain() override;

    // ---- The library being edited (owned from start-up to exit) ----
    TGisSymbols SymbolLibrary;
    std::vector<int32_t> DeletedSymbols;    // indices marked as deleted, each once
    std::vector<TGisStroke> StrokeClipboard;  // the internal copy buffer

    // ---- Start-up ----
    QString StartDir;  // working directory at start-up

    // ---- View ----
    int32_t CurrentSymbol = 0;
    TViewMapping View;        // ViewScale, ViewWidth/Height, origin, OriginPixel
    QImage CanvasSnapshot;    // the scroll box as last drawn, screen-sized

    // ---- Mouse editing and selection ----
    bool Pressed = false;
    bool Drawing = false;
    int32_t PressX = 0;
    int32_t PressY = 0;
    bool RotateMode = false;
    int32_t SelMaxX = 0;
    int32_t SelMaxY = 0;
    int32_t SelMinX = 0;
    int32_t SelMinY = 0;
    int32_t SelCentreX = 0;
    int32_t SelCentreY = 0;
    int32_t PivotX = 0;
    int32_t PivotY = 0;
    TGisSelection Selection;
    int32_t DragMode = 0;
    std::vector<TPoint> NewPoints;

    // ---- Non-visual components ----
    TFileDialogOptions OpenDialog1;  // proposes the library's file name
    TFileDialogOptions SaveDialog1;
    TCursorRegistry Cursors;
    std::vector<QImage> MapImageList;  // 16 x 16 pictures of the rotate marks

    // ---- Controls: top panel ----
    QWidget* Panel1 = nullptr;
    QPushButton* BtnLoad = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLabel* Label30 = nullptr;
    QComboBox* cbScale = nullptr;
    QLabel* Label31 = nullptr;
    QComboBox* cbRotate = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* sbSymbolNew = nullptr;
    QToolButton* sbSymbolDel = nullptr;
    QToolButton* sbObjectNew = nullptr;
    QToolButton* sbObjectDel = nullptr;
    QToolButton* sbObjectFront = nullptr;
    QToolButton* sbObjectBack = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* sbPick = nullptr;
    QToolButton* sbEdit = nullptr;
    QToolButton* sbPolygon = nullptr;
    QToolButton* sbLine = nullptr;
    QToolButton* sbSection = nullptr;
    QToolButton* sbEllipse = nullptr;
    QToolButton* sbRectangle = nullptr;
    QButtonGroup* ToolGroup = nullptr;  // the seven tools, exactly one down

    // ---- Controls: symbol list, splitter, canvas ----
    TDrawGrid* DrawGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // "проверка нумерации"
    QAction* N2 = nullptr;  // "пересортировать"
    QSplitter* Splitter1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    TImageView* Image1 = nullptr;

    // ---- Controls: right column, symbol panel ----
    QWidget* Panel2 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Panel4 = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* Label26 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label29 = nullptr;
    QComboBox* cbGroup = nullptr;
    QLabel* Label27 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button3 = nullptr;

    // ---- Controls: right column, object panel (hidden at start) ----
    QWidget* panelObject = nullptr;
    QLineEdit* edMinX = nullptr;
    QLineEdit* edMinY = nullptr;
    QLineEdit* edMaxX = nullptr;
    QLineEdit* edMaxY = nullptr;
    QLineEdit* edLength = nullptr;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QLineEdit* edLeft = nullptr;
    QLineEdit* edTop = nullptr;
    QLineEdit* edObject = nullptr;
    QLineEdit* edPenColor = nullptr;
    QLineEdit* edPenWidth = nullptr;
    QLineEdit* edBrushColor = nullptr;
    QComboBox* cbBrushStyle = nullptr;
    QTableWidget* sPoints = nullptr;
    QPushButton* Button4 = nullptr;

    // ---- Actions (shortcuts of the canvas) ----
    QAction* aCopy = nullptr;
    QAction* aPaste = nullptr;
    QAction* aKeyTop = nullptr;
    QAction* aKeyBottom = nullptr;
    QAction* aKeyLeft = nullptr;
    QAction* aKeyRight = nullptr;
    QAction* aDelete = nullptr;

    // ---- Start-up, load, save, close (TMainFile.cpp) ----
    void FormCreate();
    void FormShow();
    // Asks whether to save; true when the window may close.
    bool FormClose();
    void BtnLoadClick();  // "Загрузить"
    void Button2Click();  // "Сохранить"
    // Writes the library to its file, asking for a name when it has none;
    // false when nothing was written (cancelled, or failed after the message).
    bool SaveLibrary();
    // "Редактор примитивов для GIS [<LibraryFile>]".
    void ShowLibraryFileInCaption();
    // The file the library in memory came from (or was last saved to): empty
    // until a load succeeds. A refused load leaves it as it was, so a save
    // never lands on a file that could not be read.
    QString LibraryFile;
    // What LibraryFile was when it was loaded or last saved: a save over a
    // file that has changed since asks first.
    std::optional<TFileStamp> LibraryStamp;
    // Asks before a save would overwrite someone else's work or a file
    // protected from writing; false when the user said No.
    bool MayOverwrite(const QString& target);
    // The file name the library is saved to (empty: the save asks for one).
    const QString& LibraryFileName() const { return LibraryFile; }
    // The name that copies and exports of the library are proposed beside:
    // its own file, or the open dialog's proposal before anything was loaded.
    QString ProposedLibraryName() const { return LibraryFile.isEmpty() ? OpenDialog1.FileName : LibraryFile; }

    // ---- Symbol list (TMainList.cpp) ----
    void DrawGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);
    void DrawGrid1Click();
    // The symbol of the list's current cell (it may name none).
    int32_t CurrentCellSymbol() const;
    // Makes the symbol the list's current cell, scrolled into view, without
    // the cell's click.
    void SelectListCell(int32_t index);
    // ceil(Count / 2) rows of two cells, at least one row.
    void SetSymbolRowCount();
    // Thumbnails are kept until their symbol changes; ShowSymbol forgets the
    // current symbol's, a load forgets all.
    void InvalidateThumbnail(int32_t index);
    void InvalidateThumbnails();

    // ---- View (TMainView.cpp) ----
    void ShowSymbol(int32_t index);
    int32_t SymbolToViewX(int32_t x) const { return View.SymbolToViewX(x); }
    int32_t SymbolToViewY(int32_t y) const { return View.SymbolToViewY(y); }
    TPoint ScreenToSymbol(int32_t px, int32_t py) const;
    void CaptureCanvasSnapshot();

    // ---- Cursors (TMainCursors.cpp) ----
    void SetToolCursor(int32_t code);

    // ---- Canvas tools and mouse editing (TMainTools.cpp) ----
    // Recomputes SelMinX..SelMaxY, the centre and the pivot from Selection.
    void UpdateSelectionBounds();
    // Sets SelMinX..SelMaxY and the centre from box; the pivot follows the centre.
    void StoreSelectionBox(const TSelectionBox& box);
    // The selection geometry over the current symbol and the selection state.
    TGisSelectItem HitTestStroke(int32_t x, int32_t y) const;
    int32_t HitTestHandle(int32_t px, int32_t py) const;
    int32_t FindInSelection(int32_t symbolIndex, int32_t strokeIndex) const;
    void SelectInRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    TPoint DragTransformPoint(int32_t x, int32_t y, int32_t pressX, int32_t pressY, int32_t curX, int32_t curY) const;
    // The selection as it would land if released at this pixel, over the
    // snapshot of the view.
    void DrawDragFeedback(int32_t px, int32_t py);
    void sbPickClick();
    void sbEditClick();
    void sbPolygonClick();
    void sbLineClick();
    void sbSectionClick();
    void sbEllipseClick();
    void sbRectangleClick();
    void Image1MouseDown(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py);
    void Image1MouseMove(TMouseShift shift, int32_t px, int32_t py);
    void Image1MouseUp(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py);
    void Image1DblClick();
    void Image1Click();
    // The symbol on the canvas, or nullptr when CurrentSymbol names none
    // (an empty library).
    TGisSymbol* ShownSymbol();
    const TGisSymbol* ShownSymbol() const;
private:
    TDragFrame CurrentDragFrame() const;
    // The stroke kind the segment, oval or rectangle tool draws.
    uint8_t TwoPointToolKind() const;
    // The snapshot under the image, copied into the frame of feedback.
    QImage& BeginFeedbackFrame();
    // Copies the snapshot under the image, lets `draw` add the moving
    // shapes in view units and shows the result over the picture.
    void ShowToolFeedback(const std::function<void(TCanvas&)>& draw);
    // The vertex under the point when there is one, else the point.
    TPoint SnapToVertex(TPoint p) const;
    // Appends a stroke drawn by a tool to the current symbol and selects it.
    void AddNewStroke(uint8_t kind, std::vector<TPoint> points);
    void PickMouseDown(TPoint p, int32_t px, int32_t py);
    void PickMouseMove(TMouseShift shift, TPoint p, int32_t px, int32_t py);
    void PickMouseUp(Qt::MouseButton button, TPoint p);
    void EditMouseMove(TPoint p);
    void EditMouseUp(TPoint p);
    QImage FeedbackFrame;    // reused by every frame of feedback
    QImage FeedbackScratch;  // transparent between frames
public:

    // ---- Object panel and object commands (TMainObjectPanel.cpp, TMainObjectCommands.cpp) ----
    // Refreshes the object panel and enables the object command buttons.
    void ShowObjectProperties();
    // The stroke (symbol, stroke index) the point grid last showed; another
    // one scrolls the grid back to its first rows.
    std::pair<int32_t, int32_t> PointGridStroke{-1, -1};
    // "Обновить изменения": writes the panel back into the selected stroke.
    void Button4Click();
    void cbBrushStyleClick();
    // Enter released (key code 13) in a colour or pen-width field, or in a
    // box, size or centre field, applies the panel.
    void edPenColorKeyUp(int key);
    void edLeftKeyUp(int key);
    void edPenColorDblClick();
    void edBrushColorDblClick();
    // The object commands.
    void sbObjectDelClick();
    void sbObjectFrontClick();
    void sbObjectBackClick();
    void aCopyExecute();
    void aPasteExecute();
    void aKeyTopExecute();
    void aKeyBottomExecute();
    void aKeyLeftExecute();
    void aKeyRightExecute();
    void aDeleteExecute();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Enables the canvas shortcuts exactly while ScrollBox1 is the active
    // control; run at every change of the focus.
    void ApplicationEvents1Message();
    // ScrollBox1 (or a widget inside it) holds the window's focus.
    bool CanvasIsActiveControl() const;
    // The stroke of selection item 0, or null when there is none.
    TGisStroke* SelectedStroke();
    void ConnectObjectCommands();

    // ---- Symbol panel and library commands (TMainSymbolPanel.cpp) ----
    void Button3Click();       // "Обновить изменения": apply the panel to CurrentSymbol
    void Edit3KeyUp(int key);  // the six number fields: Enter applies the panel
    void SpeedButton3Click();  // "Код записи"
    void sbSymbolNewClick();
    void sbSymbolDelClick();
    void N1Click();            // "проверка нумерации"
    void N2Click();            // "пересортировать"
    // (the handlers follow here)

    // ---- Previews (TMainPreviews.cpp) ----
    void BitBtn4Click();  // "Полигон 1"
    void BitBtn5Click();  // "Полигон 2"
    void BitBtn1Click();  // "Линия"
    void BitBtn3Click();  // "Точки"
    // The symbol of the list's current cell on the test figure, shown in
    // Image1 and saved as "line.wmf".
    void ShowPreview(TPreviewMode mode);
    // The symbol "line.wmf" was last drawn from in this run (-1: none yet or
    // another library since): the printed sheet names it, not whichever
    // symbol is current when "Печать" is pressed.
    int32_t LineWmfSymbol = -1;
    // (the handlers follow here)

    // ---- Printing (TMainPrint.cpp) ----
    // "Печать": sets the report variables, loads "Untitled.frf" from the
    // current working folder and previews the sheet.
    void BitBtn2Click();
    // The report's variables and its last loaded description (at first the
    // built-in sheet); both stay until the next print.
    struct TPrintState;
    std::shared_ptr<TPrintState> PrintState;
    // (the handlers follow here)

    // ---- QGIS export (TMainExport.cpp) ----
    // "Экспорт в QGIS…" of the list's context menu: the unmarked symbols as
    // one QGIS style, through the save dialog.
    void ConnectExport();
    void NExportQgisClick();
    QAction* NExportQgis = nullptr;
    TFileDialogOptions QgisDialog;

    // ---- History and find (TMainHistory.cpp) ----
    // Every edit of the library or the marks runs inside one scope: the
    // outermost scope of a command records the step its changes make.
    class TEditScope {
    public:
        explicit TEditScope(TMain& main);
        ~TEditScope();
        TEditScope(const TEditScope&) = delete;
        TEditScope& operator=(const TEditScope&) = delete;
    private:
        TMain& Main;
    };
    TEditHistory History;
    TEditModel EditModel();
    void EditUndo();  // Ctrl+Z, "Отменить"
    void EditRedo();  // Ctrl+Y, Ctrl+Shift+Z, "Повторить"
    // A new library: no step of the old one applies to it.
    void ClearHistory();
    // The undo keys belong to a text field while it has the focus.
    bool TextFieldHasFocus() const;
    void UpdateHistoryActions();
    // "Найти": Ctrl+F opens the field over the list, F3 / Shift+F3 go to
    // the next / previous match.
    void FindOpen();
    void FindNext(int32_t direction);
    void FindClose();
    QLineEdit* FindField = nullptr;
    QAction* aUndo = nullptr;
    QAction* aRedo = nullptr;
    QAction* N3 = nullptr;  // "Отменить" in the list's menu
    QAction* N4 = nullptr;  // "Повторить"
    QAction* aFind = nullptr;
    QAction* aFindNext = nullptr;
    QAction* aFindPrevious = nullptr;
    TSymbolNameCache FindNames;
private:
    void ConnectHistory();
    void BeginEdit();
    void EndEdit();
    void StepHistory(bool redo);  // one step back or forward, unless an edit is under way
    void ShowHistoryStep(const TEditStep& step, bool after);
    void FindFrom(int32_t start, int32_t direction);
    int EditDepth = 0;
    std::optional<TEditSnapshot> PendingEdit;
public:

    // Runs a command inside the error guard.
    bool Guard(const std::function<void()>& command);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TMainLayout.cpp
    void BuildLayout();
    void FitDesignedSize();
    QWidget* BuildTopPanel();
    QWidget* BuildRightColumn();
    QWidget* BuildSymbolPanel(QWidget* parent);
    QWidget* BuildObjectPanel(QWidget* parent);
    void BuildActions();
    void LoadMapImages();
    QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top);

    // TMainView.cpp
    void FillSymbolPanel(const TGisSymbol& symbol);

    // Each concern connects its own controls (called by BuildLayout).
    void ConnectTools();
    void ConnectObjectPanel();
    void ConnectSymbolPanel();
    void ConnectPreviews();
    void ConnectPrinting();

    TUserPrompts& Prompts;
    bool FirstShowDone = false;
    std::vector<QImage> Thumbnails;  // by symbol index; null: not drawn yet
};
