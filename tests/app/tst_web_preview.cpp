#include "WebWindow.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <signal.h>

namespace {

const QString kSitePage = QStringLiteral(
    "<html><head><link rel=\"stylesheet\" href=\"css/site.css\">\r\n"
    "<script src=\"js/app.js\" defer></script></head>\r\n"
    "<body><p id=\"c\">colour</p><img id=\"i\" src=\"images/a.png\">\r\n"
    "<span id=\"u\"></span>\r\n"
    "<script>addEventListener('message', function (e) { window.framed = e.data; });</script>\r\n"
    "<iframe id=\"f\" src=\"parts/frame.html\"></iframe><p id=\"out\"></p></body></html>");

int pageDialogsOpen()
{
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            ++open;
    }
    return open;
}

} // namespace

class WebPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void previewRendersThePageAndFollowsEdits();
    void relativeReferencesLoadFromThePagesFolder();
    void whatDidNotLoadIsListedAboveTheView();
    void thousandsOfFailedLoadsKeepTheWindowAnswering();
    void linksToTheWebOpenOnTheDesktop();
    void keysTypedInThePreviewReachThePage();
    void menuOfThePreviewHoldsWhatWorks();
    void pageFilesChangedOnDiskShowAtOnce();
    void alertLoopLeavesTheEditorWorking();
    void busyPageIsReplacedByTheNextRefresh();
    void crashedRendererRecoversAtTheNextRefresh();
    void refreshesWhileLoadingDoNotQueue();
};

void WebPreviewTest::previewRendersThePageAndFollowsEdits()
{
    RealWindow w;
    QVERIFY(w.bodyText().contains(QStringLiteral("Welcome to Larkspire")));

    // A long page, scrolled to the bottom, stays at the bottom when a refresh reloads it.
    QString longPage;
    for (int i = 0; i < 400; ++i)
        longPage += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    parts(*w.window).auto_update_on()->click();
    parts(*w.window).txtWrite().setText(longPage + QStringLiteral("<p>caf\u00e9 end</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("caf\u00e9 end")), 30000);
    evaluate(w.page, QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    const int scrolled = evaluate(w.page, QStringLiteral("window.scrollY")).toInt();
    QVERIFY(scrolled > 1000);

    parts(*w.window).txtWrite().setSelStart(parts(*w.window).txtWrite().text().size());
    parts(*w.window).txtWrite().setSelText(QStringLiteral("<p>typed</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("typed")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("window.scrollY")).toInt() >= scrolled - 50, 10000);
}

void WebPreviewTest::relativeReferencesLoadFromThePagesFolder()
{
    Site site;
    writeBytes(site.page, kSitePage.toUtf8());
    RealWindow w;
    w.open(site.page);
    QCOMPARE(parts(*w.window).page().fileName(), site.page);
    parts(*w.window).preview().update_Click();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
            .toString(),
        QStringLiteral("script ran"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37,
        10000);
    QCOMPARE(
        evaluate(w.page, QStringLiteral("getComputedStyle(document.getElementById('c')).color"))
            .toString(),
        QStringLiteral("rgb(1, 2, 3)"));
    // url() inside the style sheet: the image it names gives the element its size.
    QCOMPARE(evaluate(w.page,
                      QStringLiteral("document.getElementById('u').getBoundingClientRect().width"))
                 .toInt(),
             37);
    // The frame shows its page, whose script runs; the page cannot read it, only be told.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("window.framed || ''")).toString(),
                              QStringLiteral("framed"), 10000);
    QVERIFY(w.showsPreviewFile());
    QFile previewFile(w.previewFile());
    QVERIFY(previewFile.open(QIODevice::ReadOnly));
    // The preview file holds the text.
    QCOMPARE(previewFile.readAll(), parts(*w.window).txtWrite().text().toUtf8());

    // The same text as a page without a file resolves in the preview folder: nothing loads.
    w.messages.answers << MessageBoxes::Answer::No;
    parts(*w.window).actions().newPage->trigger(); // File > New
    QVERIFY(parts(*w.window).page().fileName().isEmpty());
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(kSitePage);
    QVERIFY(loaded.wait(30000));
    QCOMPARE(evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(),
             0);
    QVERIFY(evaluate(w.page, QStringLiteral("getComputedStyle(document.getElementById('c')).color"))
                .toString() != QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
                 .toString(),
             QString());
}

void WebPreviewTest::whatDidNotLoadIsListedAboveTheView()
{
    Site site;
    writeBytes(site.page, "<p>page</p>");
    QTcpServer closed; // a web server that is not there: its port, once free again
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 gonePort = closed.serverPort();
    closed.close();
    RealWindow w;
    w.open(site.page);
    auto *notice = w.webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
    QVERIFY(notice);
    w.show(QStringLiteral(
               "<img src=\"images/gone.png\"><link rel=\"stylesheet\" href=\"css/site.css\">"
               "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/web.css\">"
               "<script>fetch('css/site.css');</script>")
               .arg(gonePort));
    // The first in the line, all of them where the pointer rests.
    QTRY_VERIFY2_WITH_TIMEOUT(notice->toolTip().count(u'\n') >= 2, qPrintable(notice->toolTip()),
                              30000);
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains(QStringLiteral("and 2 more")), qPrintable(notice->text()));
    const QString text = notice->toolTip();
    QVERIFY2(text.contains(site.root + QStringLiteral("/images/gone.png (not found)")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("http://127.0.0.1:%1/web.css").arg(gonePort)),
             qPrintable(text));
    QVERIFY2(text.contains(site.root + QStringLiteral("/css/site.css (a script may not read")),
             qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral(".localhost")), qPrintable(text));

    // A page that loads cleanly says nothing.
    w.show(QStringLiteral("<link rel=\"stylesheet\" href=\"css/site.css\"><p>clean</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("clean"), 30000);
    QVERIFY(!notice->isVisible());

    // A page not saved yet names what it lacks as it wrote it.
    w.messages.answers << MessageBoxes::Answer::No;
    parts(*w.window).actions().newPage->trigger();
    w.show(QStringLiteral("<img src=\"images/none.png\"><p>unsaved</p>"));
    QTRY_VERIFY2_WITH_TIMEOUT(notice->toolTip() == QStringLiteral("images/none.png (not found)"),
                              qPrintable(notice->toolTip()), 30000);
}

// Each failed load costs the notice line a set lookup, not a search and a join of the list
// (20,000 of them were listed in 55 s, the window answering throughout).
void WebPreviewTest::thousandsOfFailedLoadsKeepTheWindowAnswering()
{
    Site site;
    writeBytes(site.page, "<p>page</p>");
    RealWindow w;
    w.open(site.page);
    auto *notice = w.webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
    QVERIFY(notice);
    QElapsedTimer clock;
    clock.start();
    w.show(QStringLiteral("<p>many</p><script>for (var i = 0; i < 2000; ++i)"
                          " document.body.appendChild(new Image()).src = 'gone/' + i + '.png';"
                          "</script>"));
    QTRY_VERIFY2_WITH_TIMEOUT(notice->text().contains(QStringLiteral("and 1999 more")),
                              qPrintable(notice->text()), 120000);
    qInfo("2,000 failed loads listed in %lld ms", clock.elapsed());
    // The list where the pointer rests stays short.
    QVERIFY(notice->toolTip().count(u'\n') < 50);
    QVERIFY(notice->toolTip().endsWith(QStringLiteral("... and 1960 more")));
}

void WebPreviewTest::linksToTheWebOpenOnTheDesktop()
{
    RealWindow w;
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(
        QStringLiteral("<p>links</p>\r\n"
                       "<a id=\"l\" href=\"https://example.invalid/page\">web</a>\r\n"
                       "<a id=\"t\" target=\"_blank\" href=\"http://example.invalid/tab\">tab</a>"
                       "\r\n<a id=\"m\" href=\"mailto:someone@example.invalid\">mail</a>"));
    QVERIFY(loaded.wait(30000));
    QVERIFY(w.hearsClicks());
    // Clicked with the mouse, as a user clicks them.
    for (const char *id : {"l", "t", "m"})
        QVERIFY(w.clickElement(QLatin1String(id), true));
    const QList<QUrl> expected = {QUrl(QStringLiteral("https://example.invalid/page")),
                                  QUrl(QStringLiteral("http://example.invalid/tab")),
                                  QUrl(QStringLiteral("mailto:someone@example.invalid"))};
    QTRY_COMPARE_WITH_TIMEOUT(w.launcher.opened, expected, 10000);
    QVERIFY(w.showsPreviewFile());
    QCOMPARE(w.bodyText().left(5), QStringLiteral("links"));

    // A clicked link to another page of the site shows it, until the next refresh.
    Site site;
    writeBytes(site.page, "<p>first</p>");
    w.open(site.page);
    w.show(QStringLiteral("<a id=\"o\" href=\"other.html\">other page</a>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("other page"), 30000);
    QVERIFY(w.hearsClicks());
    QVERIFY(w.clickElement(QStringLiteral("o"), false));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("elsewhere"), 30000);
    QVERIFY(!w.showsPreviewFile());
    auto *notice = w.webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
    QVERIFY(notice && notice->isVisible());
    QVERIFY2(notice->text().startsWith(QStringLiteral("Showing other.html, a page of the site")),
             qPrintable(notice->text()));
    w.show(QStringLiteral("<p>back</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("back"), 30000);
    QVERIFY(w.showsPreviewFile());
    QVERIFY(!notice->isVisible());
    QCOMPARE(w.launcher.opened, expected);
}

// The view shows in a window of its own embedded in the main one; keys for it may come to
// its place in the main window, and must reach the page's text box all the same.
void WebPreviewTest::keysTypedInThePreviewReachThePage()
{
    RealWindow w;
    w.show(QStringLiteral("<p>form</p><input id=\"i\">"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("form"), 30000);
    QVERIFY(w.hearsClicks());
    auto *place = w.webPreview->findChild<QWidget *>(QStringLiteral("previewView"));
    QVERIFY(place);
    QVERIFY(w.clickElement(QStringLiteral("i"), false));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("document.activeElement.id")),
                              QVariant(QStringLiteral("i")), 10000);
    QTest::keyClicks(place, QStringLiteral("typed"));
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('i').value")).toString(),
        QStringLiteral("typed"), 10000);
    QVERIFY(parts(*w.window).txtWrite().text().startsWith(QStringLiteral("<p>form</p>")));
    QVERIFY(!parts(*w.window).txtWrite().text().contains(QStringLiteral("typed")));
}

// The view's menu holds only what works, Reload doing what UPDATE! does.
void WebPreviewTest::menuOfThePreviewHoldsWhatWorks()
{
    RealWindow w;
    w.show(QStringLiteral("<p>menu</p><a href=\"https://example.invalid/\">link</a>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().startsWith(QStringLiteral("menu")), 30000);
    QVERIFY(w.hearsClicks());
    QWidget *surface = w.webPreview->view()->focusProxy();

    // The menu, on a link.
    const QVariantList box =
        evaluate(w.page, QStringLiteral("(function (r) { return [r.left + 5, r.top + 5]; })"
                                        "(document.links[0].getBoundingClientRect())"))
            .toList();
    QCOMPARE(box.size(), 2);
    QTest::mouseClick(surface, Qt::RightButton, {},
                      QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    QMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())),
                             10000);
    QStringList texts;
    QAction *reload = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        texts << action->text();
        if (action->text() == QStringLiteral("&Reload"))
            reload = action;
    }
    QCOMPARE(texts, QStringList({QStringLiteral("Copy &Link Address"),
                                 QStringLiteral("Select &All"), QStringLiteral("&Reload")}));
    QVERIFY(reload);
    // Reload shows the text as it stands now, as UPDATE! does.
    parts(*w.window).txtWrite().setText(QStringLiteral("<p>reloaded</p>"));
    menu->close();
    reload->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("reloaded"), 30000);
}

// A style sheet or an image the page uses, changed on disk by any program, shows at once
// without a reload: what the page's scripts did stays. Any other file reloads the page.
void WebPreviewTest::pageFilesChangedOnDiskShowAtOnce()
{
    Site site;
    writeBytes(site.page, kSitePage.toUtf8());
    RealWindow w;
    w.open(site.page);
    parts(*w.window).preview().update_Click();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
            .toString(),
        QStringLiteral("script ran"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37,
        10000);
    evaluate(w.page, QStringLiteral("window.mark = 7"));
    const auto state = [&w] {
        return evaluate(w.page,
                        QStringLiteral("[String(window.mark), getComputedStyle("
                                       "document.getElementById('c')).color,"
                                       " document.getElementById('i').naturalWidth].join(' ')"))
            .toString();
    };
    QCOMPARE(state(), QStringLiteral("7 rgb(1, 2, 3) 37"));

    writeBytes(site.root + QStringLiteral("/css/site.css"), "#c { color: rgb(9, 8, 7) }\n");
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("7 rgb(9, 8, 7) 37"), 10000);
    QImage wider(50, 21, QImage::Format_RGB32);
    wider.fill(Qt::green);
    QVERIFY(wider.save(site.root + QStringLiteral("/images/a.png")));
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("7 rgb(9, 8, 7) 50"), 10000);

    writeBytes(site.root + QStringLiteral("/js/app.js"),
               "document.getElementById('out').textContent = 'script changed';\n");
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
            .toString(),
        QStringLiteral("script changed"), 10000);
    QCOMPARE(state(), QStringLiteral("undefined rgb(9, 8, 7) 50"));
    QVERIFY(w.showsPreviewFile());
}

void WebPreviewTest::alertLoopLeavesTheEditorWorking()
{
    RealWindow w;
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.show(QStringLiteral("<p>loop</p><script>for (;;) alert('again');</script>"));
    auto *notice = w.webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 30000);
    QVERIFY(notice->text().contains(QStringLiteral("not shown")));
    QVERIFY(pageDialogsOpen() <= 3);
    QVERIFY(!QApplication::activeModalWidget());

    // Edit > Select All by its shortcut, while the page goes on asking.
    QApplication::setActiveWindow(w.window.get());
    auto *source = w.window->findChild<QPlainTextEdit *>(QStringLiteral("txtWrite"));
    QVERIFY(source);
    source->setFocus();
    parts(*w.window).txtWrite().setSelStart(0);
    QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(parts(*w.window).txtWrite().selLength(), parts(*w.window).txtWrite().text().size());

    // And the next refresh shows the next text.
    w.show(QStringLiteral("<p>calm</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("calm"), 30000);
    for (QWidget *box : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(box))
            box->close();
    }
}

void WebPreviewTest::busyPageIsReplacedByTheNextRefresh()
{
    RealWindow w;
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(QStringLiteral("<p>busy</p><script>setTimeout(function () { for (;;) {} }, 0);"
                          "</script>"));
    QVERIFY(loaded.wait(30000));
    // The page no longer answers.
    QTRY_VERIFY_WITH_TIMEOUT(!evaluate(w.page, QStringLiteral("1"), 1000).isValid(), 10000);

    w.show(QStringLiteral("<p>fresh</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("fresh"), 30000);
    QVERIFY(w.showsPreviewFile());

    // A page that hangs every time it loads is ended, and says so, until the next refresh.
    w.show(QStringLiteral("<p>stuck</p><script>for (;;) {}</script>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("stopped answering")), 60000);
    w.show(QStringLiteral("<p>mended</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("mended"), 30000);
}

void WebPreviewTest::crashedRendererRecoversAtTheNextRefresh()
{
    RealWindow w;
    const qint64 pid = w.page->renderProcessPid();
    QVERIFY(pid > 0);
    QSignalSpy ended(w.page, &QWebEnginePage::renderProcessTerminated);
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    QVERIFY(ended.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("preview stopped")), 30000);

    w.show(QStringLiteral("<p>after the crash</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("after the crash"), 30000);
}

void WebPreviewTest::refreshesWhileLoadingDoNotQueue()
{
    // Keys typed into a large page with Auto Update on while its load is still under way (an
    // image from a server that never answers holds every load open): each refresh ends the
    // load before it, so the loads do not queue up one per key, and the last text shows.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    RealWindow w;
    QString big =
        QStringLiteral("<img src=\"http://127.0.0.1:%1/never.png\">\n").arg(silent.serverPort());
    for (int i = 0; i < 40000; ++i)
        big += QStringLiteral("<p class=\"row\">Line %1 of the page, <b>bold</b></p>\n").arg(i);
    PlainTextPane &pane = parts(*w.window).txtWrite();
    pane.setText(big);
    parts(*w.window).auto_update_on()->click();
    pane.setSelStart(pane.length());
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    constexpr int keys = 12;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(&pane.widget(), char('a' + i));
        // The next key comes while this key's load is under way.
        QTRY_VERIFY_WITH_TIMEOUT(!parts(*w.window).preview().writing() && w.page->isLoading(),
                                 30000);
    }
    // Every load but the last was ended by the next; none ran to its end.
    QVERIFY2(loaded.count(QVariantList{true}) == 0, qPrintable(QString::number(loaded.size())));
    // The image fails, and the last load ends.
    while (silent.hasPendingConnections())
        delete silent.nextPendingConnection();
    silent.close();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 60000);
    QCOMPARE(loaded.count(QVariantList{true}), 1);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .endsWith(QStringLiteral("abcdefghijkl")),
                             10000);
}

QTEST_MAIN(WebPreviewTest)
#include "tst_web_preview.moc"
