// The main window: the picture with its tool bar and status line, the menus,
// the three timers, and the screen state the whole program shares.
#pragma once

#include "ui/platform/Labels.h"
#include "ui/platform/PictureView.h"
#include "ui/platform/Timer.h"
#include "core/screen/Palette.h"
#include "core/screen/Renderer.h"
#include "core/screen/ScreenData.h"
#include "core/settings/SettingsFile.h"
#include "core/view/Zoom.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <string>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace pxw {

class TForm2;
class TAboutBox;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

// The program's other windows, which the main window opens. They are created
// after the main window, so it must not use them while it is being created.
struct OtherForms {
    TForm2* Form2 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
};

class TForm1 : public QMainWindow, public SettingsTarget {
    Q_OBJECT
public:
    // Builds the window and runs its creation sequence. firstArgument is the
    // program's first command-line argument ("" when there is none);
    // settingsPath is where the settings file lives.
    TForm1(std::string firstArgument, std::string settingsPath, QWidget* parent = nullptr);
    // Runs the destruction sequence.
    ~TForm1() override;

    void setOtherForms(const OtherForms& forms) { forms_ = forms; }

    // The area below the menu bar: tool bar, picture panel and status line.
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int width, int height);

    // Shared state owned by the main window.
    ScreenData screenData{};
    Palette palette{};
    std::uint8_t FlashPhase = 0;
    QImage ScreenBitmap;
    std::string CurrentEntry;  // bytes, as paths and catalogue names are
    int CurrentIndex = 0;
    double ZoomFactor = 1.0;
    bool Panning = false;
    bool ShowHint = true;  // tool tips of the tool bar buttons
    bool ScreenLoaded = false;
    bool PendingCommandLineLoad = false;
    bool PendingReload = false;

    // Components, named as in the window's design.
    QMenu* File1;
    QAction* Open1;
    QAction* Exportto1;
    QAction* Exit1;
    QMenu* Tools1;
    QMenu* Colors1;
    QAction* Color;
    QAction* Brightness;
    QAction* Flash;
    QAction* Inverse;
    QAction* TunePalette1;
    QAction* Registerfiletypes1;
    QAction* Shortcuts1;
    QMenu* Slideshow1;
    QAction* NextPicture1;
    QAction* PrvPicture1;
    QAction* Auto;
    QAction* SetupInterval;
    QMenu* Window1;
    QAction* Zoomin1;
    QAction* ZoomOut1;
    QAction* N1001;
    QAction* N2001;
    QAction* Maximized;
    QActionGroup* WindowScale;
    QAction* WithOutCaption;
    QAction* ShowStatus;
    QAction* ShowToolBar1;
    QAction* ShowStatusBar1;
    QAction* Center;
    QAction* ShowFileList;
    QAction* ClearFileList;
    QMenu* Help1;
    QAction* ReadMeFile1;
    QAction* About1;

    QMenu* PopupMenu1;
    QAction* ZoomIn2;
    QAction* Zoomout2;
    QAction* N1002;
    QAction* N2002;
    QAction* Fullscreen2;

    QFrame* ToolBar;
    QToolButton* Open;
    QToolButton* ExportTo;
    QToolButton* PrvPictrue;
    QToolButton* NextPicture;
    QToolButton* ZoomInB;
    QToolButton* ZoomOutB;
    QWidget* Panel1;
    TImage* Image;
    TShadowLabel* StatusWOC;
    QFrame* StatusLine;
    QLabel* Dx;
    QLabel* Dy;
    QLabel* ZoomX;
    QLabel* ZoomY;

    TTimer* Timer1;
    TTimer* Timer2;
    TTimer* SlideShow;

    // Creation and destruction sequences.
    void FormCreate();
    void FormDestroy();

    // Screen sources.
    void LoadCurrentEntry();
    void ScanFolder(const std::string& path);
    std::string ScanTrdCatalogue(const std::string& path);
    std::string ScanSclCatalogue(const std::string& path);

    // Screen display.
    void RenderScreen();
    void Default1Click();
    void UpdateStatus();
    DisplayOptions displayOptions() const;

    // Handlers.
    void ColorClick();
    void BrightnessClick();
    void FlashClick();
    void InverseClick();
    void Timer1Timer();
    void Timer2Timer();
    void ShowFileListClick();
    void ClearFileListClick();

    // Opening and navigation.
    void Open1Click();
    void NextPictureClick();
    void PrvPictrueClick();
    void NextPicture1Click();
    void PrvPicture1Click();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void SlideShowTimer();
    void AutoClick();
    void SetupIntervalClick();

    // Window chrome.
    void ShowToolBar1Click();
    void ShowStatusBar1Click();
    void ShowStatusClick();

    // Zoom, window scale and panning.
    void Zoomin1Click();
    void ZoomOut1Click();
    void ApplyZoom();
    void N1001Click() override;
    void N2001Click() override;
    void CenterClick();
    void ImageMouseDown(int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp();
    bool imageFitted() const { return imageFitted_; }
    void Exit1Click();
    void About1Click();
    void ReadMeFile1Click();
    void TunePalette1Click();
    void Registerfiletypes1Click();
    void MaximizedClick() override;
    void WithOutCaptionClick() override;
    void Exportto1Click();

    // The settings file.
    void LoadSettings();
    void SaveSettings() override;
    SettingsState settingsState() const;
    void setCenter(bool on) override;
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;
    void setShowToolBar(bool on) override;
    void setShowStatusLine(bool on) override;
    void setShowFileList(bool on) override;
    void setShowStatus(bool on) override;
    void setZoomFactor(double zoom) override;
    void setWithOutCaption(bool on) override;
    void setColors(bool on) override;
    void setBrightness(bool on) override;
    void setFlash(bool on) override;
    void setInverse(bool on) override;
    void setAuto(bool on) override;
    void setInterval(std::uint32_t ms) override;
    void setPaletteEntry(int index, std::uint32_t value) override;

signals:
    // The window has closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createToolBar(QWidget* parent);
    void createPanel(QWidget* parent);
    void createStatusLine(QWidget* parent);
    QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    QToolButton* toolButton(QWidget* bar, const char* name, int x, const QString& hint, int glyph);

    // Runs a scan on the file list, then brings the list window's extent
    // and caption up to date.
    template <class Scan>
    auto scanIntoFileList(Scan&& scan);

    std::string firstArgument_;
    std::string settingsPath_;
    int exportFilterIndex_ = 1;  // the save dialog keeps the filter last chosen
    OtherForms forms_;
    // Moves CurrentIndex one entry forward (+1) or back (-1), wrapping at
    // the ends, and shows that entry.
    void stepThroughList(int step);
    // Puts Image into the fitted layout: it fills Panel1 and follows its size.
    void fitImage();
    // The 100 % and 200 % scales.
    void applyWindowScale(QAction* item, double zoom);
    // Applies the frame of the borderless mode or the normal one.
    void applyFrame(bool borderless);

    bool imageFitted_ = true;
    bool resizableFrame_ = false;  // set once the borderless mode has been used
    Pan pan_;
    int wheelAccumulator_ = 0;
};

}  // namespace pxw
