/*
 * Builds a fixed-width window in code: the banner on top, the title, version and notices in a
 * grid, and the buttons beside them. OK, Enter and Esc all end in close(). StartSysInfo asks the
 * tool for a program path and hands it to the starter. The constructor takes both of these, so a
 * caller can supply its own, while instance() supplies this machine's tool and a real process
 * start.
 */
#include "AboutWindow.h"

#include "AppInfo.h"
#include "BannerStrip.h"
#include "Controls.h"
#include "Prompt.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = named<QLabel>(parent, QString::fromLatin1(name), text);
    // The window's width is fixed, so a long notice has to wrap onto further lines.
    l->setWordWrap(true);
    return l;
}

QFrame *line(QWidget *parent, const char *name)
{
    auto *f = named<QFrame>(parent, QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

AboutWindow::AboutWindow(Prompt &prompt, SystemInfoTool tool, Starter start)
    : prompt_(prompt), tool_(std::move(tool)), start_(std::move(start))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于Norvane系统2011版"));

    auto *title = label(this, "lblTitle", QStringLiteral("Norvane系统2011版的一部分"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    auto *version = label(this, "lblVersion", QStringLiteral("版本"));
    // The arg calls bind to the literal before + joins the title, so a percent mark in the title
    // is never taken for a placeholder. Versions 1, 2 and 3 give the title followed by "1.2.3".
    auto *versionText = label(this, "Label7",
                              AppInfo::title() + QStringLiteral("%1.%2.%3")
                                                     .arg(AppInfo::versionMajor())
                                                     .arg(AppInfo::versionMinor())
                                                     .arg(AppInfo::versionPatch()));
    auto *notice = label(this, "lblDisclaimer",
                         QStringLiteral("本软件为物业管理公司财务部门的票据、报销、凭证与薪资业务而开发。"));
    auto *warning1 = label(this, "Label2", QStringLiteral("警告：本计算机程序受著作权法和国际条约保护。"));
    auto *warning2 = label(this, "Label3",
                           QStringLiteral("未经授权擅自复制或传播本程序的全部或部分，将受到民事和刑事制裁。"));

    auto *ok = named<QPushButton>(this, QStringLiteral("cmdOK"), QStringLiteral("确定"));
    ok->setDefault(true);
    auto *sysInfo = named<QPushButton>(this, QStringLiteral("cmdSysInfo"), QStringLiteral("系统信息"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(sysInfo, &QPushButton::clicked, this, &AboutWindow::StartSysInfo);
    // The keys of a dialog: Enter presses the default button, Esc closes.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, ok, &QPushButton::click);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);

    auto *body = new QGridLayout;
    body->addWidget(title, 0, 0, 1, 2);
    body->addWidget(version, 1, 0);
    body->addWidget(versionText, 1, 1);
    body->addWidget(notice, 2, 0, 1, 2);
    body->addWidget(line(this, "Line1(0)"), 3, 0, 1, 2);
    body->addWidget(warning1, 4, 0, 1, 2);
    body->addWidget(warning2, 5, 0, 1, 2);
    body->addWidget(line(this, "Line1(1)"), 6, 0, 1, 2);
    body->setColumnStretch(1, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addStretch();

    auto *content = new QHBoxLayout;
    content->addLayout(body, 1);
    content->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    // No side margins here, so the banner reaches both edges; the inner layout gives the text and
    // buttons their own margins.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(new BannerStrip(false, this));
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(16, 8, 16, 0);
    inner->addLayout(content);
    layout->addLayout(inner);
    // The picture is 1028 pixels wide, so this gives 1028 / 2 + 80 = 594. The banner does not
    // stretch and is drawn from its left edge, so its right-hand part falls outside the window.
    setFixedWidth(BannerStrip::picture().width() / 2 + 80);
}

AboutWindow &AboutWindow::instance(Prompt &prompt)
{
    // The starter's result only tells whether the process was started. A detached process goes on
    // running after this program ends.
    return singleInstance<AboutWindow>(prompt, SystemInfoTool::ofThisMachine(), [](const QString &program) {
        return QProcess::startDetached(program, {});
    });
}

void AboutWindow::StartSysInfo()
{
    const auto path = tool_.path();
    // The starter is not called without a path; a missing tool and a failed start give the same
    // message.
    if (!path || !start_(*path))
        prompt_.message(QStringLiteral("此时系统信息不可用"), AppInfo::title(), Prompt::Icon::None);
}
