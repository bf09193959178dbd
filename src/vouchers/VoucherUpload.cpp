/*
 * Checks the two settings an upload depends on, then lists the entries of a date range through
 * IncomeVoucherConversion. checkSettings must have returned an empty text before list is called,
 * because it stores the start month that list passes on. Refusals are returned as message texts,
 * with an empty text for success.
 */
#include "VoucherUpload.h"

#include "Refusal.h"
#include "SystemSetup.h"

namespace {

// The value of a setting; none when the row is missing or its value is null or blank.
std::optional<QString> setting(Database &db, const QString &code)
{
    const std::optional<QVariant> v = SystemSetup::value(db, code);
    // A value of blanks counts as not set; otherwise the trimmed text is returned, so " 201907 "
    // gives "201907".
    if (!v || v->isNull() || v->toString().trimmed().isEmpty())
        return std::nullopt;
    return v->toString().trimmed();
}

} // namespace

VoucherUpload::VoucherUpload(Database &db) : db_(db) {}

QString VoucherUpload::checkSettings()
{
    const std::optional<QString> start = setting(db_, QStringLiteral("财务凭证起始年月"));
    if (!start)
        return QStringLiteral("上传接口的财务凭证起始年月没有设置,请先设置凭证起始年月!");
    // Only its presence is required; the value itself is not kept.
    if (!setting(db_, QStringLiteral("报销单报批起始年月")))
        return QStringLiteral("上传接口的财务凭证报销单报批起始年月没有设置,请先设置报销单报批起始年月!");
    // Stored only once both settings are there, so a failed check leaves startMonth_ as it was.
    startMonth_ = *start;
    return {};
}

IncomeVoucherConversion::Result VoucherUpload::list(const QList<IncomeVoucherConversion::Department> &departments,
                                                    const QDate &from, const QDate &to)
{
    return IncomeVoucherConversion(db_).run(departments, {from, to, startMonth_});
}

QString VoucherUpload::rangeRefusal(const QDate &from, const QDate &to)
{
    // A range of a single day is accepted, as only an end before the start is refused.
    if (to < from)
        return QStringLiteral("截至日期不能小于开始日期，请重新设定日期范围！");
    // Only the start is tested here, since the end is by now known not to lie before it.
    const std::optional<Refusal> early = unstorableDay(from, QStringLiteral("开始日期"));
    return early ? early->message : QString();
}

QString VoucherUpload::readingText()
{
    return QStringLiteral("正在读取上传凭证明细数据,请稍等...");
}

QString VoucherUpload::countText(int entries)
{
    return QStringLiteral("凭证明细数据共【") + QString::number(entries) + QStringLiteral("】条");
}

QString VoucherUpload::title()
{
    return QStringLiteral("系统提示");
}
