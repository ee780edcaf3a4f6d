#include "ui/mainwindow/MainWindow.h"

#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Actions.h"
#include "ui/platform/Application.h"
#include "ui/platform/Dialogs.h"
#include "ui/platform/Guard.h"
#include "core/sources/Entry.h"
#include "core/sources/Scans.h"
#include "ui/filelist/FileListWindow.h"
#include "core/export/Export.h"
#include "ui/platform/Glyphs.h"
#include "ui/dialogs/JpegQualityDialog.h"
#include "ui/dialogs/IntervalDialog.h"
#include "core/view/StatusText.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace pxw {
namespace {

constexpr int kToolBarHeight = 41;
constexpr int kStatusLineHeight = 25;
constexpr int kButtonSize = 37;

// The colour of an active window's border, the status line's background.
const QColor kActiveBorder(212, 208, 200);

// The client height steps of showing and hiding the bars (one pixel more and
// one less than their heights).
constexpr int kToolBarStep = 42;
constexpr int kStatusLineStep = 24;
constexpr int kOverlayRise = 18;  // overlay top above the panel's bottom

const QString kOpenFilter =
    QStringLiteral("Spectrum Screens (*.scr,*.$c,*.$c!,*.s,*.trd,*.scl)|*.$c;*.$c!;*.scr;*.s;*.trd;*.scl");

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return out;
}

}  // namespace

TForm1::TForm1(std::string firstArgument, std::string settingsPath, QWidget* parent)
    : QMainWindow(parent), firstArgument_(std::move(firstArgument)), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pixwell"));
    setToolTip(QStringLiteral("Pixwell"));
    setFont(windowFont());

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    createToolBar(client);
    createPanel(client);
    createStatusLine(client);
    column->addWidget(ToolBar);
    column->addWidget(Panel1, 1);
    column->addWidget(StatusLine);
    setCentralWidget(client);
    createMenus();

    Timer1 = new TTimer(500, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new TTimer(50, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    SlideShow = new TTimer(5000, this);
    SlideShow->setObjectName(QStringLiteral("SlideShow"));
    connect(Timer1, &TTimer::timeout, this, [this] { guarded(this, [this] { Timer1Timer(); }); });
    connect(Timer2, &TTimer::timeout, this, [this] { guarded(this, [this] { Timer2Timer(); }); });
    connect(SlideShow, &TTimer::timeout, this, [this] { guarded(this, [this] { SlideShowTimer(); }); });

    guarded(this, [this] { FormCreate(); });
}

TForm1::~TForm1()
{
    guarded(this, [this] { FormDestroy(); });
}

QAction* TForm1::menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    menu->addAction(a);
    // Also on the window itself, so the keys act while the menu bar is hidden.
    addAction(a);
    return a;
}

void TForm1::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto check = [](QAction* a, bool checked) {
        a->setCheckable(true);
        a->setChecked(checked);
        return a;
    };
    auto separator = [this](QMenu* m, const char* name, bool enabled) {
        QAction* s = m->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        s->setEnabled(enabled);
        s->setParent(this);
    };

    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->menuAction()->setStatusTip(QStringLiteral("Open, Export files..."));
    File1->menuAction()->setToolTip(QStringLiteral("Open, Export files..."));
    Open1 = menuItem(File1, "Open1", QStringLiteral("&Open..."), Qt::Key_F3);
    Exportto1 = menuItem(File1, "Exportto1", QStringLiteral("&Export to...    "), Qt::Key_F2);
    separator(File1, "N3", false);
    Exit1 = menuItem(File1, "Exit1", QStringLiteral("E&xit"), Qt::Key_Escape);

    Tools1 = bar->addMenu(QStringLiteral("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Colors1 = Tools1->addMenu(QStringLiteral("&Colors"));
    Colors1->setObjectName(QStringLiteral("Colors1"));
    // Only the settings file sets or reads this check mark.
    Colors1->menuAction()->setCheckable(true);
    Color = check(menuItem(Colors1, "Color", QStringLiteral("C&olor"), Qt::Key_C), true);
    Brightness = check(menuItem(Colors1, "Brightness", QStringLiteral("&Brightness"), Qt::Key_B), true);
    Flash = check(menuItem(Colors1, "Flash", QStringLiteral("&Flash"), Qt::Key_F), false);
    Inverse = check(menuItem(Colors1, "Inverse", QStringLiteral("&Inverse"), Qt::Key_I), false);
    TunePalette1 = menuItem(Colors1, "TunePalette1", QStringLiteral("Tune &Palette..."));
    separator(Tools1, "N1", false);
    Registerfiletypes1 = menuItem(Tools1, "Registerfiletypes1", QStringLiteral("&Register file types..."));
    Shortcuts1 = menuItem(Tools1, "Shortcuts1", QStringLiteral("S&hortcuts..."));
    Shortcuts1->setEnabled(false);

    Slideshow1 = bar->addMenu(QStringLiteral("&Slide show"));
    Slideshow1->setObjectName(QStringLiteral("Slideshow1"));
    NextPicture1 = menuItem(Slideshow1, "NextPicture1", QStringLiteral("&Next picture    "), Qt::Key_Space);
    PrvPicture1 = menuItem(Slideshow1, "PrvPicture1", QStringLiteral("&Prv picture"), Qt::Key_Backspace);
    Auto = check(menuItem(Slideshow1, "Auto", QStringLiteral("Auto")), false);
    SetupInterval = menuItem(Slideshow1, "SetupInterval", QStringLiteral("Setup Interval..."));

    Window1 = bar->addMenu(QStringLiteral("&Window"));
    Window1->setObjectName(QStringLiteral("Window1"));
    Zoomin1 = menuItem(Window1, "Zoomin1", QStringLiteral("Zoom &in"), Qt::Key_Period);
    ZoomOut1 = menuItem(Window1, "ZoomOut1", QStringLiteral("Zoom &out"), Qt::Key_Comma);
    WindowScale = new QActionGroup(this);
    WindowScale->setExclusive(true);
    N1001 = check(menuItem(Window1, "N1001", QStringLiteral("&100%"), Qt::Key_1), true);
    N2001 = check(menuItem(Window1, "N2001", QStringLiteral("&200%"), Qt::Key_2), false);
    Maximized = check(menuItem(Window1, "Maximized", QStringLiteral("&Maximized"), Qt::Key_3), false);
    for (QAction* a : {N1001, N2001, Maximized})
        WindowScale->addAction(a);
    WithOutCaption = check(menuItem(Window1, "WithOutCaption", QStringLiteral("&Without Caption"), Qt::Key_4), false);
    ShowStatus = check(menuItem(Window1, "ShowStatus", QStringLiteral("&Show Status"), Qt::Key_F4), false);
    separator(Window1, "N2", false);
    ShowToolBar1 = check(menuItem(Window1, "ShowToolBar1", QStringLiteral("Show &tool bar")), true);
    ShowStatusBar1 = check(menuItem(Window1, "ShowStatusBar1", QStringLiteral("Show &status bar")), true);
    Center = check(menuItem(Window1, "Center", QStringLiteral("Center WIndow")), true);
    separator(Window1, "N5", true);
    ShowFileList = check(menuItem(Window1, "ShowFileList", QStringLiteral("Show File List"), Qt::Key_F5), false);
    ClearFileList = menuItem(Window1, "ClearFileList", QStringLiteral("Clear File List"), Qt::Key_F6);

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    ReadMeFile1 = menuItem(Help1, "ReadMeFile1", QStringLiteral("Help"), Qt::Key_F1);
    About1 = menuItem(Help1, "About1", QStringLiteral("&About   "), QKeySequence(Qt::ALT | Qt::Key_F1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto popupItem = [this](const char* name, const QString& caption) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ZoomIn2 = popupItem("ZoomIn2", QStringLiteral("Zoom in..."));
    Zoomout2 = popupItem("Zoomout2", QStringLiteral("Zoom out..."));
    N1002 = popupItem("N1002", QStringLiteral("100%"));
    N2002 = popupItem("N2002", QStringLiteral("200%"));
    Fullscreen2 = popupItem("Fullscreen2", QStringLiteral("Full screen..."));

    connectClick(Open1, this, [this] { Open1Click(); });
    connectClick(Exportto1, this, [this] { Exportto1Click(); });
    connectClick(Exit1, this, [this] { Exit1Click(); });
    connectClick(NextPicture1, this, [this] { NextPicture1Click(); });
    connectClick(PrvPicture1, this, [this] { PrvPicture1Click(); });
    connectClick(Auto, this, [this] { AutoClick(); });
    connectClick(SetupInterval, this, [this] { SetupIntervalClick(); });
    for (QAction* a : {Zoomin1, ZoomIn2})
        connectClick(a, this, [this] { Zoomin1Click(); });
    for (QAction* a : {ZoomOut1, Zoomout2})
        connectClick(a, this, [this] { ZoomOut1Click(); });
    for (QAction* a : {N1001, N1002})
        connectClick(a, this, [this] { N1001Click(); });
    for (QAction* a : {N2001, N2002})
        connectClick(a, this, [this] { N2001Click(); });
    for (QAction* a : {Maximized, Fullscreen2})
        connectClick(a, this, [this] { MaximizedClick(); });
    connectClick(WithOutCaption, this, [this] { WithOutCaptionClick(); });
    connectClick(ShowStatus, this, [this] { ShowStatusClick(); });
    connectClick(ShowToolBar1, this, [this] { ShowToolBar1Click(); });
    connectClick(ShowStatusBar1, this, [this] { ShowStatusBar1Click(); });
    connectClick(Center, this, [this] { CenterClick(); });
    connectClick(Color, this, [this] { ColorClick(); });
    connectClick(Brightness, this, [this] { BrightnessClick(); });
    connectClick(Flash, this, [this] { FlashClick(); });
    connectClick(Inverse, this, [this] { InverseClick(); });
    connectClick(TunePalette1, this, [this] { TunePalette1Click(); });
    connectClick(Registerfiletypes1, this, [this] { Registerfiletypes1Click(); });
    connectClick(ShowFileList, this, [this] { ShowFileListClick(); });
    connectClick(ClearFileList, this, [this] { ClearFileListClick(); });
    connectClick(ReadMeFile1, this, [this] { ReadMeFile1Click(); });
    connectClick(About1, this, [this] { About1Click(); });
}

QToolButton* TForm1::toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 2, kButtonSize, kButtonSize);
    b->setIcon(toolGlyph(static_cast<Glyph>(glyph)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->installEventFilter(this);  // tool tips follow ShowHint
    return b;
}

void TForm1::createToolBar(QWidget* parent)
{
    ToolBar = new QFrame(parent);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ToolBar->setFixedHeight(kToolBarHeight);
    Open = toolButton(ToolBar, "Open", 4, QStringLiteral("Open file..."), int(Glyph::Open));
    ExportTo = toolButton(ToolBar, "ExportTo", 40, QStringLiteral("Export to..."), int(Glyph::Export));
    PrvPictrue = toolButton(ToolBar, "PrvPictrue", 92, QStringLiteral("Previous picture"), int(Glyph::Previous));
    NextPicture = toolButton(ToolBar, "NextPicture", 128, QStringLiteral("Next picture"), int(Glyph::Next));
    ZoomInB = toolButton(ToolBar, "ZoomInB", 180, QStringLiteral("Zoom In"), int(Glyph::ZoomIn));
    ZoomOutB = toolButton(ToolBar, "ZoomOutB", 216, QStringLiteral("Zoom Out"), int(Glyph::ZoomOut));
    const auto click = [this](QToolButton* b, void (TForm1::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); });
    };
    click(Open, &TForm1::Open1Click);
    click(ExportTo, &TForm1::Exportto1Click);
    click(PrvPictrue, &TForm1::PrvPictrueClick);
    click(NextPicture, &TForm1::NextPictureClick);
    click(ZoomInB, &TForm1::Zoomin1Click);
    click(ZoomOutB, &TForm1::ZoomOut1Click);
    for (auto [name, x] : {std::pair{"Bevel1", 84}, std::pair{"Bevel2", 172}}) {
        auto* bevel = new QFrame(ToolBar);
        bevel->setObjectName(QString::fromLatin1(name));
        bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        bevel->setGeometry(x, 2, 2, kButtonSize);
    }
}

void TForm1::createPanel(QWidget* parent)
{
    Panel1 = new QWidget(parent);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    Panel1->setAutoFillBackground(true);
    Panel1->installEventFilter(this);

    Image = new TImage(Panel1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    Image->installEventFilter(this);
    Image->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu takes the pointer, so a drag its button started ends here.
        guarded(this, [this] { ImageMouseUp(); });
        // The menu opens centred on the pointer.
        const QPoint at = Image->mapToGlobal(pos);
        PopupMenu1->popup(at - QPoint(PopupMenu1->sizeHint().width() / 2, 0));
    });

    StatusWOC = new TShadowLabel(Panel1);
    StatusWOC->setObjectName(QStringLiteral("StatusWOC"));
    StatusWOC->setFont(windowFont());
    StatusWOC->hide();
}

void TForm1::createStatusLine(QWidget* parent)
{
    StatusLine = new QFrame(parent);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusLine->setFixedHeight(kStatusLineHeight);
    QPalette pal = StatusLine->palette();
    pal.setColor(QPalette::Window, kActiveBorder);
    pal.setColor(QPalette::WindowText, Qt::black);
    StatusLine->setPalette(pal);
    StatusLine->setAutoFillBackground(true);
    auto label = [this](const char* name, int x) {
        auto* l = new QLabel(StatusLine);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(windowFont());
        l->move(x, 6);
        return l;
    };
    Dx = label("Dx", 4);
    Dy = label("Dy", 56);
    ZoomX = label("ZoomX", 108);
    ZoomY = label("ZoomY", 180);
}

int TForm1::clientWidth() const { return centralWidget()->width(); }

int TForm1::clientHeight() const { return centralWidget()->height(); }

void TForm1::setClientSize(int width, int height)
{
    int menuHeight = 0;
    if (!menuBar()->isHidden()) {
        menuHeight = menuBar()->heightForWidth(width);
        if (menuHeight < 0)
            menuHeight = menuBar()->sizeHint().height();
    }
    const QSize outer(width, height + menuHeight);
    if (resizableFrame_) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(outer);
    } else {
        setFixedSize(outer);
    }
    // Lay the children out now, so sizes read back at once, shown or not.
    layout()->activate();
    centralWidget()->layout()->activate();
    if (imageFitted_)
        Image->setGeometry(Panel1->rect());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize && imageFitted_)
        Image->setGeometry(Panel1->rect());
    if (watched == Image) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            guarded(this, [&] { ImageMouseDown(p.x(), p.y()); });
            break;
        }
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            guarded(this, [&] { ImageMouseMove(p.x(), p.y()); });
            break;
        }
        case QEvent::MouseButtonRelease:
            guarded(this, [this] { ImageMouseUp(); });
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::ToolTip && !ShowHint && qobject_cast<QToolButton*>(watched))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::wheelEvent(QWheelEvent* event)
{
    const int steps = wheelSteps(wheelAccumulator_, event->angleDelta().y());
    for (int i = 0; i < std::abs(steps); ++i)
        guarded(this, [this, steps] { steps > 0 ? FormMouseWheelUp() : FormMouseWheelDown(); });
    event->accept();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

void TForm1::FormCreate()
{
    setWindowIcon(applicationIcon());
    QApplication::setWindowIcon(windowIcon());
    setClientSize(kScreenWidth, kToolBarHeight + kScreenHeight + kStatusLineHeight);
    ScreenBitmap = QImage(Image->width(), Image->height(), QImage::Format_BGR888);
    FlashPhase = 0;
    ScreenLoaded = false;
    RenderScreen();
    Default1Click();
    PendingReload = false;
    Panning = false;
    LoadSettings();
    if (Maximized->isChecked())
        MaximizedClick();
    if (!firstArgument_.empty()) {
        WithOutCaption->setChecked(false);
        WithOutCaptionClick();
        PendingCommandLineLoad = true;
        CurrentEntry = firstArgument_;
    } else {
        PendingCommandLineLoad = false;
    }
    if (Center->isChecked()) {
        const QRect screen = (this->screen() ? this->screen() : QApplication::primaryScreen())->geometry();
        const QRect outer = frameGeometry();
        move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    }
    UpdateStatus();
}

void TForm1::FormDestroy()
{
    ScreenBitmap = QImage();
    SaveSettings();
}

DisplayOptions TForm1::displayOptions() const
{
    return {Color->isChecked(), Brightness->isChecked(), Inverse->isChecked()};
}

void TForm1::RenderScreen()
{
    renderScreen(screenData, palette, FlashPhase, displayOptions(), ScreenBitmap.bits(), ScreenBitmap.bytesPerLine());
    Image->copyFrom(ScreenBitmap);
}

void TForm1::Default1Click() { palette = defaultPalette(); }

void TForm1::UpdateStatus()
{
    const StatusTexts t = statusTexts(Image->width(), Image->height());
    Dx->setText(QString::fromStdString(t.dx));
    Dy->setText(QString::fromStdString(t.dy));
    ZoomX->setText(QString::fromStdString(t.zoomX));
    ZoomY->setText(QString::fromStdString(t.zoomY));
    for (QLabel* l : {Dx, Dy, ZoomX, ZoomY})
        l->adjustSize();
    if (WithOutCaption->isChecked() && ShowStatus->isChecked() && ScreenLoaded) {
        const QString text = displayText(overlayText(CurrentEntry, Image->width(), Image->height()));
        const int w = QFontMetrics(font()).horizontalAdvance(text);
        StatusWOC->setText(text);
        StatusWOC->move((frameGeometry().width() - w) / 2, Panel1->height() - kOverlayRise);
        StatusWOC->raise();
        StatusWOC->show();
    } else {
        StatusWOC->hide();
    }
}

void TForm1::ColorClick()
{
    Color->setChecked(!Color->isChecked());
    RenderScreen();
}

void TForm1::BrightnessClick()
{
    Brightness->setChecked(!Brightness->isChecked());
    RenderScreen();
}

void TForm1::InverseClick()
{
    Inverse->setChecked(!Inverse->isChecked());
    RenderScreen();
}

void TForm1::FlashClick() { Flash->setChecked(!Flash->isChecked()); }

void TForm1::Timer1Timer()
{
    if (Flash->isChecked() && Color->isChecked()) {
        FlashPhase ^= 1;
        RenderScreen();
    }
}

void TForm1::Timer2Timer()
{
    if (PendingCommandLineLoad) {
        PendingCommandLineLoad = false;
        // The argument is listed with its folder and shown as a plain file,
        // whatever its extension.
        CurrentEntry = firstArgument_;
        ScanFolder(CurrentEntry);
        LoadCurrentEntry();
        RenderScreen();
        UpdateStatus();
    }
    if (PendingReload) {
        PendingReload = false;
        LoadCurrentEntry();
        RenderScreen();
        UpdateStatus();
    }
}

void TForm1::LoadCurrentEntry()
{
    // Only a double-click in an empty list before any load leaves the entry
    // empty; there is nothing to read then.
    if (CurrentEntry.empty())
        return;
    ScreenLoaded = true;
    clearScreen(screenData);
    const EntryLabel label = entryLabel(CurrentEntry);
    const QString caption = QStringLiteral("Pixwell - [") + displayText(label.name) + QLatin1Char(']');
    setWindowTitle(caption);
    setToolTip(displayText(label.hint));
    setApplicationTitle(caption);
    const bool complete = readEntryScreen(CurrentEntry, screenData) >= kScreenBytes;
    Color->setChecked(complete);
    Brightness->setChecked(complete);
    Color->setEnabled(complete);
    Brightness->setEnabled(complete);
    Flash->setEnabled(complete);
}

template <class Scan>
auto TForm1::scanIntoFileList(Scan&& scan)
{
    TForm2* list = forms_.Form2;
    Selection selection{CurrentIndex, false};
    decltype(scan(std::declval<EntryList&>(), selection)) result{};
    list->entries->change([&](EntryList& l) { result = scan(l, selection); });
    CurrentIndex = selection.currentIndex;
    if (selection.measureExtent)
        list->measureExtent();
    list->showCount();
    return result;
}

void TForm1::ScanFolder(const std::string& path)
{
    scanIntoFileList([&](EntryList& l, Selection& s) {
        scanFolder(l, path, s);
        return 0;
    });
}

std::string TForm1::ScanTrdCatalogue(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanTrdCatalogue(l, path, s); });
}

std::string TForm1::ScanSclCatalogue(const std::string& path)
{
    return scanIntoFileList([&](EntryList& l, Selection& s) { return scanSclCatalogue(l, path, s); });
}

void TForm1::ShowFileListClick()
{
    ShowFileList->setChecked(!ShowFileList->isChecked());
    forms_.Form2->setVisible(ShowFileList->isChecked());
}

void TForm1::ClearFileListClick()
{
    forms_.Form2->entries->change([](EntryList& l) { l.clear(); });
    forms_.Form2->showCount();
}

void TForm1::Exit1Click() { close(); }

void TForm1::About1Click() { dialogs().showModal(forms_.AboutBox); }

void TForm1::ReadMeFile1Click() { dialogs().showModal(forms_.Form4); }

void TForm1::TunePalette1Click()
{
    dialogs().showModal(forms_.Form3);
    RenderScreen();
    UpdateStatus();
}

void TForm1::Registerfiletypes1Click() {}

void TForm1::Open1Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Spectrum Screen...");
    request.filter = kOpenFilter;
    request.defaultExt = QStringLiteral("$c");
    request.fileMustExist = true;
    // Start in the folder of what is shown, as a user would expect.
    request.initialDir = QString::fromStdString(std::string(folderPart(entryLabel(CurrentEntry).hint)));
    const auto chosen = dialogs().openFile(this, request);
    if (!chosen)
        return;
    const std::string path = chosen->path.toStdString();
    const std::string ext = lowerAscii(extensionOf(path));
    if (ext == ".trd") {
        CurrentEntry = ScanTrdCatalogue(path);
    } else if (ext == ".scl") {
        CurrentEntry = ScanSclCatalogue(path);
    } else {
        CurrentEntry = path;
        ScanFolder(CurrentEntry);
    }
    CurrentEntry = forms_.Form2->entries->list().get(CurrentIndex);
    LoadCurrentEntry();
    RenderScreen();
    UpdateStatus();
}

void TForm1::NextPictureClick() { stepThroughList(+1); }

void TForm1::PrvPictrueClick() { stepThroughList(-1); }

void TForm1::stepThroughList(int step)
{
    const EntryList& list = forms_.Form2->entries->list();
    if (list.count() == 0)
        return;
    CurrentIndex += step;
    if (CurrentIndex == list.count())
        CurrentIndex = 0;
    else if (CurrentIndex < 0)
        CurrentIndex = list.count() - 1;
    CurrentEntry = list.get(CurrentIndex);
    LoadCurrentEntry();
    UpdateStatus();
    RenderScreen();
}

void TForm1::NextPicture1Click() { NextPictureClick(); }

void TForm1::PrvPicture1Click() { PrvPictrueClick(); }

void TForm1::FormMouseWheelDown() { NextPictureClick(); }

void TForm1::FormMouseWheelUp() { PrvPicture1Click(); }

void TForm1::SlideShowTimer()
{
    if (!Auto->isChecked())
        return;
    // No tool tips during the step; they come back even when the step fails.
    ShowHint = false;
    struct Restore {
        bool& hint;
        ~Restore() { hint = true; }
    } restore{ShowHint};
    NextPictureClick();
}

void TForm1::AutoClick()
{
    Auto->setChecked(!Auto->isChecked());
    SlideShow->setEnabled(false);
    SlideShow->setEnabled(true);
}

void TForm1::SetupIntervalClick() { dialogs().showModal(forms_.Form5); }

void TForm1::ShowToolBar1Click()
{
    const int h = clientHeight();
    const bool visible = ToolBar->isHidden();
    ToolBar->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kToolBarStep : h - kToolBarStep);
    ShowToolBar1->setChecked(visible);
}

void TForm1::ShowStatusBar1Click()
{
    const int h = clientHeight();
    const bool visible = StatusLine->isHidden();
    StatusLine->setVisible(visible);
    setClientSize(clientWidth(), visible ? h + kStatusLineStep : h - kStatusLineStep);
    ShowStatusBar1->setChecked(visible);
}

void TForm1::ShowStatusClick()
{
    ShowStatus->setChecked(!ShowStatus->isChecked());
    UpdateStatus();
}

void TForm1::applyFrame(bool borderless)
{
    const bool wasVisible = isVisible();
    const QSize client(clientWidth(), clientHeight());
    // No title bar but a sizing frame; from the first switch on the window
    // can be resized by its frame.
    setWindowFlags(borderless ? (Qt::Window | Qt::CustomizeWindowHint) : Qt::Window);
    resizableFrame_ = true;
    menuBar()->setHidden(borderless);
    setClientSize(client.width(), client.height());
    if (wasVisible)
        show();
}

void TForm1::WithOutCaptionClick()
{
    WithOutCaption->setChecked(!WithOutCaption->isChecked());
    const bool borderless = WithOutCaption->isChecked();
    if (borderless) {
        StatusLine->hide();
        ShowStatusBar1->setChecked(false);
        ToolBar->hide();
        ShowToolBar1->setChecked(false);
    }
    applyFrame(borderless);
    if (const auto size = borderlessClientSize(ZoomFactor)) {
        setClientSize(size->width, size->height);
        Image->move(0, 0);
    }
    UpdateStatus();
}

void TForm1::fitImage()
{
    imageFitted_ = true;
    Image->setGeometry(Panel1->rect());
}

void TForm1::ApplyZoom()
{
    imageFitted_ = false;
    const Rect r = zoomedImage(ZoomFactor, Panel1->width(), Panel1->height());
    Image->setGeometry(r.left, r.top, r.width, r.height);
    UpdateStatus();
}

void TForm1::Zoomin1Click()
{
    if (Panning)
        return;
    ZoomFactor = zoomedIn(ZoomFactor);
    ApplyZoom();
}

void TForm1::ZoomOut1Click()
{
    if (Panning)
        return;
    ZoomFactor = zoomedOut(ZoomFactor);
    ApplyZoom();
}

void TForm1::applyWindowScale(QAction* item, double zoom)
{
    fitImage();
    item->setChecked(true);
    ZoomFactor = zoom;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const int pictureHeight = roundHalfEven(kScreenHeight * zoom);
    setClientSize(roundHalfEven(kScreenWidth * zoom),
                  windowScaleClientHeight(pictureHeight, !StatusLine->isHidden(), kStatusLineHeight,
                                          !ToolBar->isHidden(), kToolBarHeight));
    UpdateStatus();
}

void TForm1::N1001Click() { applyWindowScale(N1001, 1.0); }

void TForm1::N2001Click() { applyWindowScale(N2001, 2.0); }

void TForm1::MaximizedClick()
{
    fitImage();
    Maximized->setChecked(true);
    // A maximized window must be free to take the screen's size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowState(windowState() | Qt::WindowMaximized);
    if (isVisible()) {
        // Let the new size arrive, so the factor is that of the maximized panel.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        centralWidget()->layout()->activate();
        fitImage();
    }
    ZoomFactor = Image->width() / double(kScreenWidth);
    UpdateStatus();
}

void TForm1::CenterClick()
{
    Center->setChecked(!Center->isChecked());
    if (!Center->isChecked())
        return;
    if (N1001->isChecked())
        N1001Click();
    else if (N2001->isChecked())
        N2001Click();
}

void TForm1::ImageMouseDown(int x, int y)
{
    if (Image->width() <= Panel1->width() && Image->height() <= Panel1->height())
        return;
    if (Panning)
        return;
    ShowHint = false;
    Panning = true;
    pan_ = {x, y, Image->x(), Image->y()};
    Image->setCursor(Qt::PointingHandCursor);
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
}

void TForm1::ImageMouseMove(int x, int y)
{
    if (!Panning)
        return;
    const Rect r = panStep(pan_, x, y, {Image->x(), Image->y(), Image->width(), Image->height()}, Panel1->width(),
                           Panel1->height());
    Image->move(r.left, r.top);
}

void TForm1::ImageMouseUp()
{
    if (!Panning)
        return;
    ShowHint = true;
    Panning = false;
    Image->unsetCursor();
    QGuiApplication::restoreOverrideCursor();
}

void TForm1::Exportto1Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Export to...");
    request.filter = QStringLiteral("Bitmap (*.bmp)|*.bmp|Jpeg (*.jpg)|*.jpg");
    request.filterIndex = exportFilterIndex_;
    request.fileName = QString::fromStdString(exportDefaultName(CurrentEntry));
    const auto chosen = dialogs().saveFile(this, request);
    if (!chosen)
        return;
    exportFilterIndex_ = chosen->filterIndex;
    std::string path = chosen->path.toStdString();
    const auto rows = [this] {
        const QImage& picture = Image->picture();
        return PictureRows{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()};
    };
    if (chosen->filterIndex == 1) {
        if (!hasExtension(path))
            path += ".bmp";
        writeExportFile(path, encodeBmp(rows()));
        return;
    }
    if (!hasExtension(path))
        path += ".jpg";
    constexpr int kDefaultQuality = 90;
    TForm6* quality = forms_.Form6;
    quality->CompQual->setValue(kDefaultQuality);
    const int chosenQuality =
        dialogs().showModal(quality) == QDialog::Accepted ? quality->CompQual->value() : kDefaultQuality;
    // The picture is taken now: the flash timer may have redrawn it meanwhile.
    writeExportFile(path, encodeJpeg(rows(), chosenQuality));
}

void TForm1::LoadSettings() { loadSettings(settingsPath_, *this); }

void TForm1::SaveSettings() { writeSettingsFile(settingsPath_, settingsState()); }

SettingsState TForm1::settingsState() const
{
    SettingsState s;
    s.center = Center->isChecked();
    s.windowLeft = pos().x();
    s.windowTop = pos().y();
    s.showToolBar = ShowToolBar1->isChecked();
    s.showStatusLine = ShowStatusBar1->isChecked();
    s.showFileList = ShowFileList->isChecked();
    s.showStatus = ShowStatus->isChecked();
    s.zoomFactor = ZoomFactor;
    s.windowScale = N1001->isChecked() ? 1 : N2001->isChecked() ? 2 : 3;
    s.withoutCaption = WithOutCaption->isChecked();
    s.colors = Colors1->menuAction()->isChecked();
    s.brightness = Brightness->isChecked();
    s.flash = Flash->isChecked();
    s.inverse = Inverse->isChecked();
    s.autoSlideShow = Auto->isChecked();
    s.interval = SlideShow->interval();
    s.palette = palette;
    return s;
}

void TForm1::setCenter(bool on) { Center->setChecked(on); }

void TForm1::setWindowLeft(int left) { move(left, pos().y()); }

void TForm1::setWindowTop(int top) { move(pos().x(), top); }

void TForm1::setShowToolBar(bool on)
{
    ShowToolBar1->setChecked(on);
    ToolBar->setVisible(on);
}

void TForm1::setShowStatusLine(bool on)
{
    ShowStatusBar1->setChecked(on);
    StatusLine->setVisible(on);
}

void TForm1::setShowFileList(bool on) { ShowFileList->setChecked(on); }

void TForm1::setShowStatus(bool on)
{
    ShowStatus->setChecked(on);
    StatusWOC->setVisible(on);
}

void TForm1::setZoomFactor(double zoom) { ZoomFactor = zoom; }

void TForm1::setWithOutCaption(bool on) { WithOutCaption->setChecked(on); }

void TForm1::setColors(bool on) { Colors1->menuAction()->setChecked(on); }

void TForm1::setBrightness(bool on) { Brightness->setChecked(on); }

void TForm1::setFlash(bool on) { Flash->setChecked(on); }

void TForm1::setInverse(bool on) { Inverse->setChecked(on); }

void TForm1::setAuto(bool on) { Auto->setChecked(on); }

void TForm1::setInterval(std::uint32_t ms) { SlideShow->setInterval(ms); }

void TForm1::setPaletteEntry(int index, std::uint32_t value) { setPaletteColorValue(palette, index, value); }

}  // namespace pxw
