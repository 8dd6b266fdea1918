/*
 * Starts the program in one of two modes. When the command line asks for a check, it runs a
 * console-only application that checks the given pages and returns the check's result. Otherwise
 * it builds a GUI application and the platform services the main window uses. It then creates the
 * window, opens any page named on the command line, and enters the event loop.
 */
#include "about/RegistryHive.h"
#include "app/CommandLine.h"
#include "app/Translations.h"
#include "app/frmMain.h"
#include "check/CheckCommand.h"
#include "platform/Platform.h"
#include "platform/QtClipboard.h"
#include "platform/QtCommonDialogs.h"
#include "platform/QtInputBoxes.h"
#include "platform/QtLauncher.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtPrinter.h"
#include "platform/QtSettingsStore.h"
#include "platform/WebEnginePreview.h"
#include "preview/PreviewAccess.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineView>

namespace {
void nameApplication()
{
    // Both modes call this before parsing the command line, so the names, the version and the
    // locale's translations are in place before anything is shown.
    QCoreApplication::setOrganizationName(QStringLiteral("Larkspire"));
    QCoreApplication::setApplicationName(QStringLiteral("Larkspire"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LARKSPIRE_VERSION));
    Translations::install(QLocale(), Translations::folders());
}
} // namespace

int main(int argc, char *argv[])
{
    // The check mode is decided from the raw argv before any application object exists, so that
    // path never creates a QApplication.
    if (CommandLine::asksCheck(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        const CommandLine commandLine = CommandLine::parse(QCoreApplication::arguments());
        QTextStream out(stdout), err(stderr);
        return CheckCommand::run(commandLine.checkPages, out, err);
    }
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("larkspire"));
    nameApplication();
    const CommandLine commandLine = CommandLine::parse(QApplication::arguments());
    if (!commandLine.ignored.isEmpty())
        qWarning().noquote() << commandLine.ignoredNotice();
    // Every window of the program is laid out for its 8.25 point interface font.
    QApplication::setFont(frmMain::interfaceFont());

    QtSettingsStore settings;
    QtMessageBoxes messages;
    QtClipboard clipboard;
    QtCommonDialogs dialogs;
    QtPrinter printer;
    QtLauncher launcher;
    QtInputBoxes inputs;
    // The read-only registry hive: beside the program when built, in share/ when installed.
    RegistryHive registry;
    const QString appDir = QCoreApplication::applicationDirPath();
    // If the hive beside the program does not load, the installed location is tried next. If
    // neither loads, the hive stays as it was constructed.
    if (!registry.load(appDir + QStringLiteral("/registry.reg")))
        registry.load(appDir + QStringLiteral("/../share/larkspire/registry.reg"));
    // For scripts that wait for the first rendered preview (a screenshot, say).
    const QString readyFile = qEnvironmentVariable("LARKSPIRE_READY_FILE");
    // The platform takes the service objects listed here, and all of them are locals of main
    // declared before the window. They therefore outlive it.
    Platform platform{settings,
                      messages,
                      clipboard,
                      dialogs,
                      printer,
                      registry,
                      launcher,
                      inputs,
                      [readyFile](QWidget *parent) {
                          // The factory makes a new web preview, under the given parent, each time
                          // the window calls it.
                          auto *preview =
                              new WebEnginePreview(std::make_unique<PreviewAccess>(), parent);
                          // When a ready-file path is set, each finished page load creates or
                          // truncates that file. Only the file's existence carries the signal; its
                          // content stays empty.
                          if (!readyFile.isEmpty()) {
                              QObject::connect(preview->view(), &QWebEngineView::loadFinished,
                                               preview, [readyFile] {
                                                   QFile f(readyFile);
                                                   (void)f.open(QIODevice::WriteOnly);
                                               });
                          }
                          return preview;
                      }};
    frmMain window(platform);
    // The connection is queued, so quitting waits until the window's signal handling has returned
    // to the event loop.
    QObject::connect(&window, &frmMain::exitProgram, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    if (!commandLine.page.isEmpty())
        window.openAtStart(commandLine.page);
    // A zero-delay timer runs offerRecovery once the event loop has started, after the window is
    // shown and any start page has been opened.
    QTimer::singleShot(0, &window, &frmMain::offerRecovery);
    return QApplication::exec();
}
