#pragma once

#include <QString>

// Rows the bonus tests share: two departments, employees with and without a record,
// bonus sheets in every state and stored cards (none, one, two for one employee).
namespace BonusFixture {

// A 奖金单 row: its number, then 同意, 退回, 审批日期 and 财务发放日期 as SQL literals.
inline QString sheet(const QString &number, const QString &agreed, const QString &returned, const QString &approved,
                     const QString &paid)
{
    return QStringLiteral(R"(INSERT INTO "奖金单" ("编号", "标题", "制单部门", "日期", "总金额", "总人数", "奖金项目",)"
                          R"( "计税方式", "额度", "基数", "预算", "所在部门预算", "预算部门", "预算科目", "审批日期", "同意",)"
                          R"( "退回", "财务发放日期") VALUES ('%1', '标题%1', '0101', '2026-12-01', 100, 1, 'J01', '并入当月工资',)"
                          R"( 0, 0, 1, 0, NULL, '6601', %4, %2, %3, %5);)")
        .arg(number, agreed, returned, approved, paid);
}

inline QString company()
{
    return QStringLiteral(R"(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES ('0101', '财务部'), ('02', '江南'||char(13)||char(10)||'管理处');
INSERT INTO "员工档案" ("工号", "姓名", "员工类别", "身份证号码") VALUES
    ('0007', '陈静', '正式员工', '330102198803151226'),
    ('1002', '王海涛', NULL, '330104198511020317');
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES ('6601', '办公费');
INSERT INTO "工资项目" ("项目编号", "项目名称") VALUES ('J01', '年终奖');
)");
}

// Payable B1 and B2 (陈静 on both, 王海涛 on B1 under two spellings of his name,
// 赵敏 without a card on B2) and the stored cards: two for 陈静, one for 王海涛.
inline QString payableRun()
{
    return company() + sheet("B1", "1", "0", "'2026-12-02'", "NULL") + sheet("B2", "1", "0", "'2026-12-02'", "NULL")
        + QStringLiteral(R"(
INSERT INTO "奖金单详细" ("奖金单编号", "员工编号", "姓名", "岗位编号", "岗位名称", "部门编号", "部门名称", "金额") VALUES
    ('B1', '1002', '王海涛', 'CW03', '会计', '0101', '财务部', 100.10),
    ('B1', '0007', '陈静', 'CW02', '出纳', '0101', '财务部', 200.25),
    ('B2', '0007', '陈静', 'CW02', '出纳', '0101', '财务部', 50.5),
    ('B2', '1005', '赵敏', NULL, NULL, '0101', '财务部', 30),
    ('B1', '1002', '王海', 'CW03', '会计', '0101', '财务部', 1);
INSERT INTO "银行卡设置" ("ID", "员工编号", "银行", "卡号") VALUES
    (5, '0007', '建设银行', '6217000000000002'),
    (3, '0007', '工商银行', '6222000000000001'),
    (7, '1002', '农业银行', '6228000000000003');
)");
}

// Issues on the 20th (at two times of day), at the end of the 22nd and on the 23rd;
// issue I1 paid B1 (known department, item and account) and B2 (unknown item and
// account), I2 paid B3, whose making department is unknown.
inline QString paidRun()
{
    return company() + sheet("B1", "1", "0", "'2026-12-02 10:30:00'", "'2026-12-20'")
        + sheet("B2", "1", "0", "NULL", "'2026-12-20'")
        + sheet("B3", "1", "0", "'2026-12-02'", "'2026-12-20'") + QStringLiteral(R"(
UPDATE "奖金单" SET "奖金项目" = 'J99', "预算科目" = '9999', "制单部门" = '02', "总金额" = 1234.5, "额度" = 2000,
    "基数" = 300.125 WHERE "编号" = 'B2';
UPDATE "奖金单" SET "制单部门" = '77' WHERE "编号" = 'B3';
INSERT INTO "奖金出纳记录" ("发放编号", "流水号", "发放日期", "经办人", "支付方式") VALUES
    ('I1', 1, '2026-12-20', '陈静', '银行卡'),
    ('I2', 2, '2026-12-20 16:45:00', '陈静', '现金'),
    ('I3', 3, '2026-12-22 23:59:59', '王海涛', '现金'),
    ('I4', 4, '2026-12-23', '王海涛', '银行卡');
INSERT INTO "奖金出纳记录详细" ("发放编号", "奖金单编号") VALUES ('I1', 'B1'), ('I1', 'B2'), ('I2', 'B3');
INSERT INTO "奖金单详细" ("奖金单编号", "员工编号", "姓名", "岗位编号", "岗位名称", "部门编号", "部门名称", "金额") VALUES
    ('B1', '0007', '陈静', 'CW02', '出纳', '0101', '财务部', 200.25),
    ('B2', '1002', NULL, NULL, '会计', '0101', NULL, 100),
    ('B2', '2001', '钱进', 'GC01', '工程师', '0103', '工程部', 80),
    ('B1', '1002', '王海涛', 'CW03', '会计', '0101', '财务部', 50);
)");
}

} // namespace BonusFixture
