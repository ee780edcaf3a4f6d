#include "ui/Program.h"

#include "ui/help/AboutDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/palette/PaletteDialog.h"
#include "ui/platform/Application.h"
#include "ui/filelist/FileListWindow.h"
#include "ui/dialogs/IntervalDialog.h"
#include "ui/dialogs/JpegQualityDialog.h"

#include <QApplication>

namespace pxw {

Program::Program(const std::string& firstArgument, const std::string& settingsPath)
{
    // The zoom starts at 100 %; the main window's constructor sets it to 1.0
    // before its creation sequence may replace it.
    setApplicationTitle(QStringLiteral("Pixwell"));
    Form1 = new TForm1(firstArgument, settingsPath);
    forms.Form2 = new TForm2(Form1);
    forms.AboutBox = new TAboutBox(Form1);
    forms.Form3 = new TForm3(Form1, Form1);
    forms.Form4 = new TForm4(Form1);
    forms.Form5 = new TForm5(Form1->SlideShow, Form1);
    forms.Form6 = new TForm6(Form1);
    Form1->setOtherForms(forms);
    // The file list model keeps its entries sorted from the start.
    QObject::connect(Form1, &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

Program::~Program()
{
    Form1->setOtherForms({});
    delete forms.Form6;
    delete forms.Form5;
    delete forms.Form4;
    delete forms.Form3;
    delete forms.AboutBox;
    delete forms.Form2;
    delete Form1;
}

int Program::run()
{
    Form1->show();
    return QApplication::exec();
}

}  // namespace pxw
