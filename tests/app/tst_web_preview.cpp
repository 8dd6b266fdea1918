#include "TestPlatform.h"
#include "app/LivePreview.h"
#include "app/PlainTextPane.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"

#include <QEventLoop>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

} // namespace

class WebPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void previewRendersThePageAndFollowsEdits();
};

void WebPreviewTest::previewRendersThePageAndFollowsEdits()
{
    QTemporaryDir dir;
    TestPlatform fakes;
    auto window =
        std::make_unique<frmMain>(fakes.withWebEngine, dir.path() + QStringLiteral("/larkspire"));
    QWebEnginePage *page = fakes.webPreview->view()->page();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    window->show();
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    QVERIFY(evaluate(page, QStringLiteral("document.body.innerText"))
                .toString()
                .contains(QStringLiteral("Welcome to Larkspire")));

    // A long page, scrolled to the bottom, stays at the bottom when a refresh reloads it.
    QString longPage;
    for (int i = 0; i < 400; ++i)
        longPage += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    window->auto_update_on->click();
    loaded.clear();
    window->txtWrite().setText(longPage + QStringLiteral("<p>caf\u00e9 end</p>"));
    QVERIFY(loaded.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .contains(QStringLiteral("caf\u00e9 end")),
                             10000);
    evaluate(page, QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    const int scrolled = evaluate(page, QStringLiteral("window.scrollY")).toInt();
    QVERIFY(scrolled > 1000);

    loaded.clear();
    window->txtWrite().setSelStart(window->txtWrite().text().size());
    window->txtWrite().setSelText(QStringLiteral("<p>typed</p>"));
    QVERIFY(loaded.wait(30000));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .contains(QStringLiteral("typed")),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(page, QStringLiteral("window.scrollY")).toInt() >= scrolled - 50, 10000);
    window.reset(); // the view goes before the application
}

QTEST_MAIN(WebPreviewTest)
#include "tst_web_preview.moc"
