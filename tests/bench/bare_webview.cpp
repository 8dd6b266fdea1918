// The floor of the first-paint benchmark: a bare browser view loading the page file, at the
// size of the editor's preview.
#include <QApplication>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWebEngineView view;
    // The page's web images load, as they do in the editor's preview.
    view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    view.setWindowTitle(QStringLiteral("Larkspire"));
    view.resize(703, 360);
    view.load(QUrl::fromLocalFile(QApplication::arguments().value(1)));
    view.show();
    return QApplication::exec();
}
