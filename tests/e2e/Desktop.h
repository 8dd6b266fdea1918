#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

struct xcb_connection_t;

using XWindow = quint32;

// A private virtual display (Xvfb), optionally with a window manager, and the real program
// running on it. Input goes in through xdotool as a user's keys and clicks; what the
// program shows is read back from the X server, and what it writes from its files.
// Every wait polls with a deadline; nothing sleeps for a fixed time.
class Desktop
{
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    // Each returns false and sets error() when it cannot do its part.
    bool startDisplay();
    bool startWindowManager();
    // Starts the program and waits for its main window and its first rendered preview.
    bool startProgram();
    QString error() const { return m_error; }

    QString homePath() const { return m_dir.path() + QStringLiteral("/home"); }
    // A folder at the front of the program's PATH, for stand-in tools.
    QString binPath() const { return m_dir.path() + QStringLiteral("/bin"); }
    QProcess &program() { return m_program; }
    // What the program printed (the browser engine is talkative).
    QString logPath() const;
    XWindow mainWindow() const { return m_main; }

    // The program's visible top-level windows whose title matches the regular expression.
    QList<XWindow> windows(const QString &titlePattern) const;
    // Waits for a visible window with a matching title that is not in except.
    std::optional<XWindow> waitForWindow(const QString &titlePattern,
                                         const QList<XWindow> &except = {},
                                         int timeoutMs = 20000) const;
    bool waitUntilGone(XWindow window, int timeoutMs = 20000) const;
    bool waitForFocus(XWindow window, int timeoutMs = 20000) const;
    bool isViewable(XWindow window) const;
    QRect geometry(XWindow window) const;

    // Keys as xdotool names them ("ctrl+a", "Return"), and typed text.
    bool keys(const QStringList &names) const;
    bool type(const QString &text) const;
    // A click at a point of a window's client area, in pixels.
    bool click(XWindow window, QPoint at) const;
    // Asks the window to close, as its close box does.
    bool requestClose(XWindow window) const;
    // The WM_NORMAL_HINTS flags the program set on the window.
    std::optional<quint32> normalHintsFlags(XWindow window) const;

    bool screenshot(const QString &path) const;

    // The preview file's contents, or an empty optional when it cannot be read.
    std::optional<QByteArray> preview() const;

private:
    QString run(const QString &program, const QStringList &args, bool *ok = nullptr) const;
    bool fail(const QString &why);

    QTemporaryDir m_dir;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_wm;
    QProcess m_program;
    xcb_connection_t *m_xcb = nullptr;
    XWindow m_main = 0;
    QString m_error;
};
