// The contact sheet window: every file list entry as a thumbnail with its
// name, the highlight following the main window's entry; Enter or a
// double-click shows the highlighted one. Its menu chooses the thumbnail
// scale and saves the whole sheet as one PNG picture.
#pragma once

#include "core/settings/SettingsFile.h"
#include "ui/sheet/ContactSheetView.h"

#include <QMainWindow>

#include <cstdint>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace pxw {

class FileListWindow;
class MainWindow;

class ContactSheetWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window from the main window's contact sheet settings and
    // shows it when they say it was open.
    ContactSheetWindow(MainWindow* mainWindow, FileListWindow* fileListWindow, QWidget* parent = nullptr);
    // Leaves the window's settings with the main window, which writes them.
    ~ContactSheetWindow() override;

    ContactSheetView* view;
    QMenu* sheetMenu;
    QAction* saveSheetAction;
    QAction* quarterScaleAction;
    QAction* halfScaleAction;
    QAction* fullScaleAction;
    QActionGroup* scaleGroup;

    // The settings as the window stands (the open state is the main
    // window's menu check mark).
    ContactSheetSettings settings() const;

    // Redraws the thumbnails (palette, switches or flash phase changed).
    void refresh();
    // Moves the highlight to the main window's current entry.
    void followEntry(int index);
    // Asks for a file name and writes the sheet there as PNG.
    void saveSheet();
    // The sheet as a PNG file's bytes, in the view's columns and scale.
    std::vector<std::uint8_t> sheetPng() const;
    void setScale(int divisor);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    MainWindow* mainWindow_;
    FileListWindow* fileListWindow_;
};

}  // namespace pxw
