#pragma once

#include <QString>

// A small payroll: the right for the finance office's manager post, two payable sheets
// (S1 of type 01, S2 of type 02) with their lines, a sheet not yet approved (S3), one
// rejected (S4), one paid (S5), one of an unknown type (S6), and employees E1 and E2
// on record (E9 is not).
namespace SalaryFixture {

inline const QString Department = QStringLiteral("0101");
inline const QString Post = QStringLiteral("CW01");

inline QString payroll()
{
    return QStringLiteral(R"(
INSERT INTO "专项审核权限表" ("类型", "部门代号", "岗位代号") VALUES ('工资支付', '0101', 'CW01');
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('E1', '张三'), ('E2', '李四');
INSERT INTO "工资单类型" ("类型编号", "类型名称") VALUES ('01', '月度工资'), ('02', '年终奖金');
INSERT INTO "工资单" ("工资单编号", "工资单类别编号", "年月", "发放日期", "审批通过", "审批日期", "财务处理") VALUES
    ('S1', '01', '202612', '2026-12-28', 1, '2026-12-20', 0),
    ('S2', '02', '202612', '2026-12-30', 1, '2026-12-21', 0),
    ('S3', '01', '202612', '2026-12-31', 1, NULL,         0),
    ('S4', '01', '202612', '2026-12-31', 0, '2026-12-21', 0),
    ('S5', '01', '202611', '2026-11-28', 1, '2026-11-20', 1),
    ('S6', '09', '202612', '2026-12-28', 1, '2026-12-20', 0);
INSERT INTO "工资单明细" ("工资单编号", "员工编号", "实发金额", "入卡金额", "卡号", "全部入卡") VALUES
    ('S1', 'E1', 1000.00, 800.00, 'X', 0),
    ('S1', 'E2', 3000.00, 0,      'Y', 1),
    ('S2', 'E1', 500.00,  0,      NULL, 0),
    ('S2', 'E9', 200.50,  0,      NULL, 0);
)");
}

} // namespace SalaryFixture
