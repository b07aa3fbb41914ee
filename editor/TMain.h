// TMain: the main window of the symbol editor, "Редактор примитивов для GIS".
//
// The window holds one document (editing/LibraryDocument.h: the library,
// its marks, file, current symbol, selection and history) and the view over
// it; every command is a handler named after its control and event. The
// implementation is split by concern:
//   TMainLayout.cpp   building the window's controls and actions (the panels
//                     build their own: TopPanel, SymbolPanel, ObjectPropertiesPanel)
//   TMainFile.cpp     start-up, load, save, closing
//   TMainList.cpp     the symbol list (thumbnails)
//   TMainView.cpp     ShowSymbol and the view's coordinate conversions
//   TMainCursors.cpp  the numbered cursors
//   TMainTools.cpp    the edit tools and mouse editing
//   TMainObjectPanel.cpp, TMainObjectCommands.cpp  the object panel and commands
//   TMainSymbolPanel.cpp  the symbol panel and library commands
//   TMainPreviews.cpp the preview buttons
//   TMainPrint.cpp    printing
//   TMainHistory.cpp  undo and redo
//   TMainFind.cpp     finding a symbol
//   TMainZoom.cpp     zoom and pan of the edit view
//   TMainExport.cpp   the QGIS export
//   TMainCatalogue.cpp  the catalogue in PDF
//   TMainCheck.cpp, TMainCompare.cpp, TMainBatchEdit.cpp  the library's
//                     problems, the comparison with another file, batch edits
//   TMainTable.cpp    the symbol table
// Modal dialogs go through TUserPrompts; every command runs inside Guard, so
// a failing command shows its error and stops without leaving the event loop.
#pragma once

#include "editor/editing/AlignStrokes.h"
#include "editor/CursorRegistry.h"
#include "editor/editing/EditTools.h"
#include "library/FileStamp.h"
#include "library/GisMapTypes.h"
#include "library/GisTypes.h"
#include "editor/editing/LibraryDocument.h"
#include "editor/editing/MouseShift.h"
#include "editor/editing/SymbolFind.h"
#include "editor/UserPrompts.h"
#include "editor/editing/ViewMapping.h"
#include "editor/editing/ViewZoom.h"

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
class TMetafile;
class QScrollBar;
class QSplitter;
class QTableWidget;
class QToolButton;
class TBatchEditWindow;
class TSymbolTableWindow;
class TCheckWindow;
class QRect;
class TDrawGrid;
class TImageView;
class TLossWindow;
struct TLossReport;
class TObjectPanel;
class TSymbolPanel;
class TTopPanel;
enum class TPreviewMode;

// How a sign differs from the file it was compared with ("Сравнить с…").
enum class TCompareMark : uint8_t { None, Added, Changed, Renumbered };

class TMain : public QMainWindow {
    Q_OBJECT
public:
    // The prompts must outlive the window.
    explicit TMain(TUserPrompts& prompts, QWidget* parent = nullptr);
    ~TMain() override;

    // ---- The document being edited (owned from start-up to exit) ----
    TLibraryDocument Document;

    // ---- Start-up ----
    QString StartDir;  // working directory at start-up

    // ---- View ----
    TViewMapping View;  // ViewScale, ViewWidth/Height, origin, OriginPixel
    TViewZoom Zoom;  // the user's zoom and pan, kept across symbols and loads
    QImage CanvasSnapshot;  // the scroll box as last drawn, screen-sized

    // ---- Mouse editing and selection ----
    TEditTools Tools;  // the edit tools; the checked tool button picks the active one

    // ---- Non-visual components ----
    TFileDialogOptions OpenDialog1;  // proposes the library's file name
    TFileDialogOptions SaveDialog1;
    TCursorRegistry Cursors;
    std::vector<QImage> MapImageList;  // 16 x 16 pictures of the rotate marks

    // ---- Controls ----
    TTopPanel* Panel1 = nullptr;  // the top panel
    // ---- Controls: symbol list, splitter, edit view ----
    TDrawGrid* DrawGrid1 = nullptr;  // the symbol list, two thumbnails a row
    QMenu* PopupMenu1 = nullptr;  // the list's context menu
    QAction* N1 = nullptr;  // "проверка нумерации"
    QAction* N2 = nullptr;  // "пересортировать"
    QSplitter* Splitter1 = nullptr;  // between the list and the edit view
    QScrollArea* ScrollBox1 = nullptr;  // scrolls the edit view; its focus enables the object keys
    TImageView* Image1 = nullptr;  // the edit view

    // ---- Controls: right column ----
    QWidget* Panel2 = nullptr;  // the right column
    TSymbolPanel* Panel3 = nullptr;  // the symbol panel
    TObjectPanel* panelObject = nullptr;  // the object panel (hidden at start)

    // ---- Actions (shortcuts of the edit view) ----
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
    // The list cell chosen once the first load has run (--show N); it
    // names no symbol of the loaded library: nothing is chosen.
    std::optional<int32_t> StartSymbol;
    // Asks whether to save; true when the window may close.
    bool FormClose();
    // "Сохранить изменения ?": No goes on without saving; Yes saves first;
    // Escape or the close box answers nothing. True when the caller may go
    // on (to close or to load over the library).
    bool SaveIfAsked();
    void BtnLoadClick();  // "Загрузить"
    void Button2Click();  // "Сохранить"
    // Writes the library to its file, asking for a name when it has none;
    // false when nothing was written (cancelled, or failed after the message).
    bool SaveLibrary();
    // "Редактор примитивов для GIS [<LibraryFile>]".
    void ShowLibraryFileInCaption();
    // Asks before a save would overwrite someone else's work or a file
    // protected from writing; false when the user said No.
    bool MayOverwrite(const QString& target);
    // The name that copies and exports of the library are proposed beside:
    // its own file, or the open dialog's proposal before anything was loaded.
    QString ProposedLibraryName() const
    {
        return Document.LibraryFile.isEmpty() ? OpenDialog1.FileName : Document.LibraryFile;
    }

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
    // Redraws the current symbol: the edit view and the symbol panel. It
    // changes neither the current symbol, the selection nor its box.
    void ShowSymbol();
    // Makes `index` the current symbol and shows it; a change of symbol
    // ends the selection and any press. An index naming no symbol does
    // nothing.
    void SwitchToSymbol(int32_t index);
    // What a command refreshes once it has changed the document.
    struct TRefresh {
        bool Box = false;  // the selection box, by the active tool's rule
        bool View = false;  // ShowSymbol
        bool ObjectPanel = false;  // ShowObjectProperties
        bool Rows = false;  // the list's row count (symbols were added)
        bool List = false;  // the list's cells
    };
    // The one refresh after an edit, always in this order: the box, the
    // view, the object panel, the list's rows, its cells.
    void RefreshAfterEdit(const TRefresh& what);
    // The list's current cell back on CurrentSymbol, now and once the event
    // that moved it has been handled.
    void KeepListOnCurrentSymbol();
    TPoint ScreenToSymbol(int32_t px, int32_t py) const;
    void CaptureCanvasSnapshot();
    // The image changed its size (the window resized or maximized): the
    // view is drawn again at the new size, without refilling the panel.
    void EditViewResized();
    // A preview's picture is in the edit view, not the view's own.
    bool PreviewInEditView = false;

    // ---- Zoom and pan (TMainZoom.cpp) ----
    // Ctrl + wheel about the cursor, Ctrl + "+" / "-" about the centre,
    // Ctrl + 0 fits the symbol, Ctrl + 1 the designed view; the middle
    // button, the wheel (Shift: across) and the scroll bars pan.
    void SetZoom(const TViewZoom& zoom);
    void ZoomStep(int32_t direction);  // about the edit view centre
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
    QAction* aZoomIn = nullptr;
    QAction* aZoomOut = nullptr;
    QAction* aZoomFit = nullptr;
    QAction* aZoomDesigned = nullptr;
    // Scroll bars over the edit view's right and bottom edges, shown while
    // the view is zoomed or panned and the symbol (with a margin) reaches
    // beyond it; their values are view units of the picture's top-left
    // corner from the symbol's origin.
    QScrollBar* EditViewHScroll = nullptr;
    QScrollBar* EditViewVScroll = nullptr;
    // Sets their ranges from the view just drawn and places them.
    void UpdateEditViewScrollBars();
    void EditViewScrolled();

private:
    void ConnectZoom();
    void PlaceEditViewScrollBars();
    void ShowZoomLabel();
    std::optional<QPoint> PanPress;  // the pixel the middle button went down at
    TViewZoom PanStart;
    int32_t WheelZoomRest = 0;  // eighths of a degree not yet a zoom step
public:
    // ---- Cursors (TMainCursors.cpp) ----
    void SetToolCursor(int32_t code);

    // ---- Edit tools and mouse editing (TMainTools.cpp) ----
    // The selection box renewed by the active tool's centre rule.
    void FitSelectionBox();
    // Any tool button (ToolTable.h): shows the cursor of the tool it made
    // active.
    void sbToolClick();
    void Image1MouseDown(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py);
    void Image1MouseMove(TMouseShift shift, int32_t px, int32_t py);
    void Image1MouseUp(Qt::MouseButton button, TMouseShift shift, int32_t px, int32_t py);
    void Image1DblClick();
    void Image1Click();
    // Ends the active tool's drag or shape under way without an edit.
    void CancelTool();
    // What the tools work on: the document, the view's mapping and the grid.
    TToolContext ToolContext()
    {
        TToolContext context = Document.ToolContext(View);
        context.Grid = Grid;
        return context;
    }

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
    // Enables the edit view shortcuts exactly while ScrollBox1 is the active
    // control; run at every change of the focus.
    void EditViewFocusChanged();
    // ScrollBox1 (or a widget inside it) holds the window's focus.
    bool EditViewIsActiveControl() const;
    void ConnectObjectCommands();

    // ---- Precise editing (TMainPrecise.cpp) ----
    TSnapGrid Grid;  // the grid every tool snaps to; off at start, 1 mm
    QAction* aGrid = nullptr;  // Ctrl+G, checkable: the grid on or off
    QAction* aTransform = nullptr;  // Ctrl+T: "Преобразование" of the selection
    QAction* aSelectAll = nullptr;  // Ctrl+A while the edit view has the focus
    QAction* aSelectNone = nullptr;  // Ctrl+Shift+A while the edit view has the focus
    void aGridExecute();
    void aTransformExecute();
    void aSelectAllExecute();
    void aSelectNoneExecute();
    QAction* aGridStep = nullptr;  // Ctrl+Shift+G: the grid's step through the prompts
    void aGridStepExecute();
    // Align, distribute and centre on the edit view (aAlignLeft ...,
    // TMainPrecise.cpp lists the keys).
    std::vector<QAction*> ArrangeActions;
    void BuildArrangeActions();
    // The commands a menu of the edit view would call: each one undo step on
    // the selection, whatever the tool (align needs two strokes, distribute
    // three; otherwise nothing happens).
    void AlignSelection(TAlignEdge edge);
    void DistributeSelection(TSpreadAxis axis);
    void CentreSelectionOnOrigin();
    // The grid's step in millimetres (kept when the grid is turned off).
    void SetGridStep(double mm);
    void BuildPreciseActions();

    // ---- Symbol panel and library commands (TMainSymbolPanel.cpp) ----
    void Button3Click();  // "Обновить изменения": apply the panel to CurrentSymbol
    // Before the panel is refilled with another symbol (or the library
    // saved): "Применить изменения ?" when it holds unapplied values. Yes
    // applies them as "Обновить изменения" does, No drops them; false when
    // the question was dismissed, and the caller then changes nothing.
    bool SettleSymbolPanelEdits();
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
    // The picture "line.wmf" was last written from (the one Image1 then
    // took) and the file's stamp just after: while both still hold, the
    // print draws that picture instead of reading the file back.
    std::weak_ptr<const TMetafile> LineWmfPicture;
    std::optional<TFileStamp> LineWmfStamp;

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

    // ---- Other programs' libraries (TMainMapper.cpp) ----
    // Opening a file of a foreign format as a new unsaved library, its loss
    // report in a window, and "Экспорт в Mapper…" of the list's context menu.
    bool IsForeignLibrary(const QString& path) const;
    void OpenForeignLibrary(const QString& path);
    bool MaySaveAsLibrary(const QString& target);
    void ShowLosses(const TLossReport& report);
    void ConnectMapper();
    void NExportMapperClick();
    QAction* NExportMapper = nullptr;
    TFileDialogOptions MapperDialog;
    TLossWindow* LossWindow = nullptr;
    // ---- Import (TMainImport.cpp) ----
    // "Импорт рисунка…" (Ctrl+I): an SVG's strokes into the shown symbol;
    // "Импорт символов…": a foreign file's symbols as new symbols.
    void ConnectImport();
    void aImportDrawingExecute();
    void NImportSymbolsClick();
    QAction* aImportDrawing = nullptr;
    QAction* NImportSymbols = nullptr;
    TFileDialogOptions ImportDialog;
    TFileDialogOptions ImportSymbolsDialog;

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

    // ---- Symbol table (TMainTable.cpp) ----
    // "Таблица символов…" (Ctrl+L): the library as a sortable table; a
    // double-click shows the symbol, the form sets the group, kind or scale
    // range of the selected rows as one undo step.
    void ConnectTable();
    // The table shows the library as it stands; a hidden table is read
    // again when it is opened, not at every edit.
    void RefreshSymbolTable();
    void NTableClick();
    void ApplyTableEdit();
    void ShowTableSymbol(int32_t index);
    QAction* NTable = nullptr;
    TSymbolTableWindow* SymbolTableWindow = nullptr;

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
    void StepHistory(bool redo);  // one step back or forward, unless an edit is under way
    void ShowHistoryStep(const TEditStep& step, bool after);
    // Forgets the thumbnails and folded names of the symbols a step changed
    // or appended, and repaints the list.
    void RefreshStepSymbols(const TEditStep& step);
    void FindFrom(int32_t start, int32_t direction);

public:
    // Runs a command inside the error guard.
    bool Guard(const std::function<void()>& command);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape in the window cancels the edit tool's drag or shape.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // TMainLayout.cpp
    void BuildLayout();
    void FitDesignedSize();
    QWidget* BuildRightColumn();
    // Every action and menu item of the window, the find field and the
    // edit view's scroll bars; the Connect functions below only wire them.
    void BuildActions();
    void LoadMapImages();
    // TMainView.cpp
    // The edit view's part of ShowSymbol: the picture at the image's size.
    void DrawView(const TGisSymbol& symbol);
    bool EditViewRedrawQueued = false;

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
