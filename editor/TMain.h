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
//   TMainHistory.cpp  undo and redo
//   TMainFind.cpp     finding a symbol
//   TMainCheck.cpp, TMainCompare.cpp, TMainBatchEdit.cpp  the library's
//                     problems, the comparison with another file, batch edits
// Modal dialogs go through TUserPrompts; every command runs inside Guard, so
// a failing command shows its error and stops without leaving the event loop.
#pragma once

#include "CanvasTools.h"
#include "CursorRegistry.h"
#include "EditHistory.h"
#include "EditSelection.h"
#include "FileStamp.h"
#include "GisMapTypes.h"
#include "GisTypes.h"
#include "MouseShift.h"
#include "SymbolFind.h"
#include "UserPrompts.h"
#include "ViewMapping.h"
#include "ViewZoom.h"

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
class QScrollBar;
class QSplitter;
class QTableWidget;
class QToolButton;
class TBatchEditWindow;
class TCheckWindow;
class QRect;
class TDrawGrid;
class TImageView;
enum class TPreviewMode;

// How a sign differs from the file it was compared with ("Сравнить с…").
enum class TCompareMark : uint8_t { None, Added, Changed, Renumbered };

class TMain : public QMainWindow {
    Q_OBJECT
public:
    // The prompts must outlive the window.
    explicit TMain(TUserPrompts& prompts, QWidget* parent = nullptr);
    ~TMain() override;

    // ---- The library being edited (owned from start-up to exit) ----
    TGisSymbols SymbolLibrary;
    std::vector<int32_t> DeletedSymbols;  // indices marked as deleted, each once
    std::vector<TGisStroke> StrokeClipboard;  // the internal copy buffer

    // ---- Start-up ----
    QString StartDir;  // working directory at start-up

    // ---- View ----
    int32_t CurrentSymbol = 0;
    TViewMapping View;  // ViewScale, ViewWidth/Height, origin, OriginPixel
    TViewZoom Zoom;  // the user's zoom and pan, kept across symbols and loads
    QImage CanvasSnapshot;  // the scroll box as last drawn, screen-sized

    // ---- Mouse editing and selection ----
    TEditSelection Selection;  // the strokes picked on the canvas, their box and pivot
    TCanvasTools Tools;  // the canvas tools; the checked tool button picks the active one

    // ---- Non-visual components ----
    TFileDialogOptions OpenDialog1;  // proposes the library's file name
    TFileDialogOptions SaveDialog1;
    TCursorRegistry Cursors;
    std::vector<QImage> MapImageList;  // 16 x 16 pictures of the rotate marks

    // ---- Controls: top panel ----
    QWidget* Panel1 = nullptr;  // the top panel
    QPushButton* BtnLoad = nullptr;  // "Загрузить"
    QPushButton* Button2 = nullptr;  // "Сохранить"
    QPushButton* BitBtn4 = nullptr;  // "Полигон 1": area preview
    QPushButton* BitBtn5 = nullptr;  // "Полигон 2": area preview, second figure
    QPushButton* BitBtn1 = nullptr;  // "Линия": line preview
    QPushButton* BitBtn3 = nullptr;  // "Точки": point preview
    QPushButton* BitBtn2 = nullptr;  // "Печать"
    QLabel* Label30 = nullptr;  // "Масштаб 1:"
    QComboBox* cbScale = nullptr;  // preview scale
    QLabel* Label31 = nullptr;  // "Угол поворота"
    QComboBox* cbRotate = nullptr;  // preview angle
    QLabel* Label19 = nullptr;  // "X="
    QLabel* Label1 = nullptr;  // mouse X in symbol units
    QLabel* Label20 = nullptr;  // "Y="
    QLabel* Label2 = nullptr;  // mouse Y in symbol units
    QToolButton* sbSymbolNew = nullptr;  // new symbol
    QToolButton* sbSymbolDel = nullptr;  // mark / unmark the symbol as deleted
    QToolButton* sbObjectNew = nullptr;  // hidden, kept for its place
    QToolButton* sbObjectDel = nullptr;  // delete the selected strokes
    QToolButton* sbObjectFront = nullptr;  // bring to front
    QToolButton* sbObjectBack = nullptr;  // send to back
    QToolButton* SpeedButton1 = nullptr;  // mirror horizontally
    QToolButton* SpeedButton2 = nullptr;  // mirror vertically
    QToolButton* sbPick = nullptr;  // tool: pick, move, resize, rotate
    QToolButton* sbEdit = nullptr;  // tool: move vertices
    QToolButton* sbPolygon = nullptr;  // tool: polygon
    QToolButton* sbLine = nullptr;  // tool: polyline
    QToolButton* sbSection = nullptr;  // tool: segment
    QToolButton* sbEllipse = nullptr;  // tool: oval
    QToolButton* sbRectangle = nullptr;  // tool: rectangle
    QButtonGroup* ToolGroup = nullptr;  // the seven tools, exactly one down

    // ---- Controls: symbol list, splitter, canvas ----
    TDrawGrid* DrawGrid1 = nullptr;  // the symbol list, two thumbnails a row
    QMenu* PopupMenu1 = nullptr;  // the list's context menu
    QAction* N1 = nullptr;  // "проверка нумерации"
    QAction* N2 = nullptr;  // "пересортировать"
    QSplitter* Splitter1 = nullptr;  // between the list and the canvas
    QScrollArea* ScrollBox1 = nullptr;  // scrolls the canvas; its focus enables the object keys
    TImageView* Image1 = nullptr;  // the canvas

    // ---- Controls: right column, symbol panel ----
    QWidget* Panel2 = nullptr;  // the right column
    QWidget* Panel3 = nullptr;  // the symbol panel
    QLabel* Panel4 = nullptr;  // "Обозначение" header
    QLabel* Label3 = nullptr;  // "Наименование"
    QPlainTextEdit* Memo1 = nullptr;  // symbol name
    QLabel* Label4 = nullptr;  // "Вид обозначений"
    QComboBox* ComboBox1 = nullptr;  // symbol kind
    QLabel* Label5 = nullptr;  // "Длинна"
    QLineEdit* Edit3 = nullptr;  // symbol length
    QLabel* Label6 = nullptr;  // "Высота"
    QLineEdit* Edit4 = nullptr;  // symbol height
    QLabel* Label25 = nullptr;  // "Код"
    QLineEdit* Edit1 = nullptr;  // symbol code
    QToolButton* SpeedButton3 = nullptr;  // "Код записи": next free code
    QLabel* Label26 = nullptr;  // "Номер"
    QLineEdit* Edit2 = nullptr;  // symbol number
    QLabel* Label29 = nullptr;  // "Группа"
    QComboBox* cbGroup = nullptr;  // symbol group
    QLabel* Label27 = nullptr;  // "Масштаб (от)"
    QLineEdit* Edit5 = nullptr;  // smallest map scale
    QLabel* Label28 = nullptr;  // "Масштаб (до)"
    QLineEdit* Edit6 = nullptr;  // largest map scale
    QPushButton* Button3 = nullptr;  // "Обновить изменения" of the symbol panel

    // ---- Controls: right column, object panel (hidden at start) ----
    QWidget* panelObject = nullptr;  // the object panel
    QLineEdit* edMinX = nullptr;  // stroke box
    QLineEdit* edMinY = nullptr;  // stroke box
    QLineEdit* edMaxX = nullptr;  // stroke box
    QLineEdit* edMaxY = nullptr;  // stroke box
    QLineEdit* edLength = nullptr;  // stroke length (read only)
    QLineEdit* edWidth = nullptr;  // box width
    QLineEdit* edHeight = nullptr;  // box height
    QLineEdit* edLeft = nullptr;  // box centre X
    QLineEdit* edTop = nullptr;  // box centre Y
    QLineEdit* edObject = nullptr;  // stroke kind name
    QLineEdit* edPenColor = nullptr;  // pen colour
    QLineEdit* edPenWidth = nullptr;  // pen width
    QLineEdit* edBrushColor = nullptr;  // fill colour
    QComboBox* cbBrushStyle = nullptr;  // fill style
    QTableWidget* sPoints = nullptr;  // the point grid
    QPushButton* Button4 = nullptr;  // "Обновить изменения" of the object panel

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
    // Redraws the current symbol: the canvas and the symbol panel. It
    // changes neither the current symbol, the selection nor its box.
    void ShowSymbol();
    // Makes `index` the current symbol and shows it; a change of symbol
    // ends the selection and any press. An index naming no symbol does
    // nothing.
    void SwitchToSymbol(int32_t index);
    TPoint ScreenToSymbol(int32_t px, int32_t py) const;
    void CaptureCanvasSnapshot();

    // ---- Zoom and pan (TMainZoom.cpp) ----
    // Ctrl + wheel about the cursor, Ctrl + "+" / "-" about the centre,
    // Ctrl + 0 fits the symbol, Ctrl + 1 the designed view; the middle
    // button, the wheel (Shift: across) and the scroll bars pan.
    void SetZoom(const TViewZoom& zoom);
    void ZoomStep(int32_t direction);  // about the canvas centre
    void ZoomStepAt(int32_t direction, int32_t px, int32_t py);
    void ZoomToFit();
    void ZoomToDesigned();
    void Image1Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, int32_t px, int32_t py);
    // The middle button's drag; true when the event was the pan's.
    bool PanMouseDown(Qt::MouseButton button, int32_t px, int32_t py);
    bool PanMouseMove(int32_t px, int32_t py);
    bool PanMouseUp(Qt::MouseButton button);
    // The view units under pixel (px, py) of the image.
    QPoint PixelToView(int32_t px, int32_t py) const;
    QLabel* ZoomCaption = nullptr;  // "Увеличение"
    QLabel* ZoomLabel = nullptr;  // "×10": times the real size
    QAction* aZoomIn = nullptr;
    QAction* aZoomOut = nullptr;
    QAction* aZoomFit = nullptr;
    QAction* aZoomDesigned = nullptr;
    // Scroll bars over the canvas's right and bottom edges, shown while the
    // symbol (with a margin) reaches beyond the view; their values are view
    // units of the picture's top-left corner from the symbol's origin.
    QScrollBar* CanvasHScroll = nullptr;
    QScrollBar* CanvasVScroll = nullptr;
    // Sets their ranges from the view just drawn and places them.
    void UpdateCanvasScrollBars();
    void CanvasScrolled();

private:
    void ConnectZoom();
    void PlaceCanvasScrollBars();
    void ShowZoomLabel();
    std::optional<QPoint> PanPress;  // the pixel the middle button went down at
    TViewZoom PanStart;
    int32_t WheelZoomRest = 0;  // eighths of a degree not yet a zoom step
public:
    // ---- Cursors (TMainCursors.cpp) ----
    void SetToolCursor(int32_t code);

    // ---- Canvas tools and mouse editing (TMainTools.cpp) ----
    // The selection box renewed by the active tool's centre rule.
    void FitSelectionBox();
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
    // Ends the active tool's drag or shape under way without an edit.
    void CancelTool();
    // What the tools work on: the library, the symbol shown, the selection
    // and the view's mapping.
    TToolContext ToolContext();
    // The symbol on the canvas, or nullptr when CurrentSymbol names none
    // (an empty library).
    TGisSymbol* ShownSymbol();
    const TGisSymbol* ShownSymbol() const;

private:
    void ActivateTool(TToolButton button);
    void ApplyToolEffects(const TToolEffects& effects);
    // The snapshot under the image, copied into the frame of feedback.
    QImage& BeginFeedbackFrame();
    // Draws what the tool describes over a copy of the snapshot and shows
    // it over the picture; the symbol itself is not redrawn.
    void ShowToolFeedback(const TToolFeedback& feedback);
    QImage FeedbackFrame;  // reused by every frame of feedback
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
    void CanvasFocusChanged();
    // ScrollBox1 (or a widget inside it) holds the window's focus.
    bool CanvasIsActiveControl() const;
    // The stroke of selection item 0, or null when there is none.
    TGisStroke* SelectedStroke();
    void ConnectObjectCommands();

    // ---- Symbol panel and library commands (TMainSymbolPanel.cpp) ----
    void Button3Click();  // "Обновить изменения": apply the panel to CurrentSymbol
    void Edit3KeyUp(int key);  // the six number fields: Enter applies the panel
    void SpeedButton3Click();  // "Код записи"
    void sbSymbolNewClick();
    void sbSymbolDelClick();
    void N1Click();  // "проверка нумерации"
    void N2Click();  // "пересортировать"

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

    // ---- Printing (TMainPrint.cpp) ----
    // "Печать": sets the report variables, loads "Untitled.frf" from the
    // current working folder and previews the sheet.
    void BitBtn2Click();
    // The report's variables and its last loaded description (at first the
    // built-in sheet); both stay until the next print.
    struct TPrintState;
    std::shared_ptr<TPrintState> PrintState;

    // ---- QGIS export (TMainExport.cpp) ----
    // "Экспорт в QGIS…" of the list's context menu: the unmarked symbols as
    // one QGIS style, through the save dialog.
    void ConnectExport();
    void NExportQgisClick();
    QAction* NExportQgis = nullptr;
    TFileDialogOptions QgisDialog;

    // ---- Catalogue (TMainCatalogue.cpp) ----
    // "Каталог в PDF…" of the list's context menu: the unmarked symbols
    // printed as the library's catalogue into a PDF, through the save dialog.
    void ConnectCatalogue();
    void NCatalogueClick();
    QAction* NCatalogue = nullptr;
    TFileDialogOptions CatalogueDialog;

    // ---- Check (TMainCheck.cpp) ----
    // "Проверка…" of the list's context menu: the library's problems in a
    // window; a double-click shows the sign and selects the stroke.
    void ConnectCheck();
    void NCheckClick();
    void ShowProblem(int32_t symbol, int32_t stroke);
    QAction* NCheck = nullptr;
    TCheckWindow* CheckWindow = nullptr;

    // ---- Batch edits (TMainBatchEdit.cpp) ----
    // "Правка знаков…" of the list's context menu: scale, recolour,
    // renumber and regroup the signs chosen in the list, as one undo step.
    void ConnectBatchEdit();
    void NBatchEditClick();
    void ApplyBatchEdit();
    std::vector<int32_t> ChosenListSymbols() const;
    QAction* NBatchEdit = nullptr;
    TBatchEditWindow* BatchEditWindow = nullptr;

    // ---- Compare (TMainCompare.cpp) ----
    // "Сравнить с…" of the list's context menu: the library compared with
    // another file; the thumbnails of added, changed and renumbered signs
    // get a coloured frame until the choice is cancelled.
    void ConnectCompare();
    void NCompareClick();
    TCompareMark CompareMarkOf(int32_t index) const;
    void DrawCompareMark(QPainter& painter, int32_t index, const QRect& rect) const;
    QAction* NCompare = nullptr;
    TFileDialogOptions CompareDialog;
    std::vector<TCompareMark> CompareMarks;  // by symbol index
    QString CompareLibraryFile;  // the library the marks were made for

    // ---- History (TMainHistory.cpp) and find (TMainFind.cpp) ----
    // Every edit of the library or the marks runs inside one scope: the
    // outermost scope of a command records the step its changes make.
    class TEditScope {
    public:
        // `label` names the step in the undo and redo items; steps with the
        // same non-empty `mergeKey` one after another become one.
        TEditScope(TMain& main, const QString& label, const QString& mergeKey = QString());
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
    // The undo keys belong to a text field while it has the focus, except
    // in the field whose Enter has just applied its panel, as long as it
    // has no edits of its own since.
    bool TextFieldHasFocus() const;
    bool UndoKeysBelongToWindow() const;
    // Called when Enter in the focused field has applied its panel.
    void FieldApplied();
    QWidget* AppliedField = nullptr;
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
    void ConnectFind();
    void BeginEdit(const QString& label, const QString& mergeKey);
    void EndEdit();
    void StepHistory(bool redo);  // one step back or forward, unless an edit is under way
    void ShowHistoryStep(const TEditStep& step, bool after);
    // Forgets the thumbnails and folded names of the symbols a step changed
    // or appended, and repaints the list.
    void RefreshStepSymbols(const TEditStep& step);
    void FindFrom(int32_t start, int32_t direction);
    int EditDepth = 0;
    std::optional<TEditSnapshot> PendingEdit;
    QString PendingLabel;
    QString PendingMergeKey;
#ifndef NDEBUG
    std::vector<TGisSymbol> PendingWhole;  // every symbol, to check the edit kept to its scope
#endif
public:
    // Runs a command inside the error guard.
    bool Guard(const std::function<void()>& command);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape in the window cancels the canvas tool's drag or shape.
    bool eventFilter(QObject* watched, QEvent* event) override;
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
