#pragma once

#include "VoucherLayoutFixture.h"

#include <QString>

// Reimbursement forms for their payment vouchers.
// Departments: 0101 财务部 and 02, whose name is stored with a line break.
// Posts: CW01 was held by 李建国 (1004) to 2020-06-30 and by 刘芳 (1003) from
// 2020-07-01; CW02 by 陈静 (1001); JN01 by 王海涛 (1002); XX01 by nobody.
// Forms: 1 cash, with a line on an account the chart lacks, amounts of three decimals
// and attachments on its second line only; 2 cheque, no attachments; 3 online, whose
// attachment sheets sum to 0; 4 with no payment method and an attachment record without
// a count; 5 of a department that does not exist. Record 5 belongs to no line.
// Approvals: form 1 has three dated steps and one not approved yet; form 2 a step of
// an unknown department and one of a post without a holder.
inline const char *const PaymentVoucherCompany = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('0101', '财务部', NULL), ('02', '江南花园' || char(13) || char(10) || '管理处', '2025-12-31');
INSERT INTO "员工档案" ("工号", "姓名") VALUES
    ('1001', '陈静'), ('1002', '王海涛'), ('1003', '刘芳'), ('1004', '李建国');
INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "入岗日期", "离岗日期") VALUES
    ('1003', 'CW01', '2020-07-01', NULL), ('1004', 'CW01', '2015-01-01', '2020-06-30'),
    ('1001', 'CW02', '2019-03-01 09:00:00', NULL), ('1002', 'JN01', '2018-01-01', NULL);
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES ('6601', '办公费'), ('6602', '差旅费');
INSERT INTO "报销单表" ("报销单ID", "部门代号", "报销日期", "付款方式", "银行卡号", "对方单位名称", "对方帐号",
                        "对方银行", "制单人", "报销人", "凭证编号") VALUES
    (1, '0101', '2026-12-02 09:15:00', '现金', '6222 0210 0211 3456', NULL, NULL, NULL, '赵敏', '李晓梅',
     'o202612000001'),
    (2, '02', '2026-12-05', '银行--支票', NULL, '江城建材有限公司', NULL, NULL, '王建国', '王建国', 'o202612000002'),
    (3, '0101', '2026-12-07', '银行-网上银行', NULL, '江城办公设备有限公司', '3301 0400 1122 3344',
     '招商银行江城支行', '李晓梅', '李晓梅', NULL),
    (4, '0101', '2026-12-08', NULL, NULL, '滨江电梯维保有限公司', '1202 0011', '工商银行', '孙立', '孙立', NULL),
    (5, '99', '2026-12-09', '现金', NULL, NULL, NULL, NULL, '孙立', '孙立', NULL);
INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "摘要", "金额", "税额") VALUES
    (11, 1, '6601', '办公用品', 10.005, 1.005), (12, 1, '9999', '运费', 10.005, 1.005),
    (13, 1, '6602', ' ', NULL, NULL),
    (21, 2, '6601', '建材', 8500, NULL),
    (31, 3, '6601', '复印机租赁费', 900, 117),
    (41, 4, '6601', '电梯维保', 300, 18);
INSERT INTO "报销附件" ("ID", "报销单明细ID", "附件数量") VALUES
    (1, 12, 2), (2, 12, 1), (3, 31, 0), (4, 41, NULL), (5, 99, 5);
INSERT INTO "报销单审批" ("报销单ID", "审批环节序号", "审批日期", "部门代号", "岗位代号") VALUES
    (1, 1, '2026-12-03 10:00:00', '0101', 'CW02'), (1, 3, '2026-12-04', '02', 'JN01'),
    (1, 2, '2020-06-30 17:30:00', '0101', 'CW01'), (1, 4, NULL, '0101', 'CW01'),
    (2, 1, '2026-12-06', 'ZZ', 'CW02'), (2, 2, '2026-12-07', '0101', 'XX01');
)sql";

// A payment voucher layout of 210 x 150 mm ruled in eight columns (column 1 39 mm
// wide, 2 20 mm, 3 30 mm, the amounts 20 mm) with a heading row between Y = 40 and 48
// and `detailRows` rows of 8 mm below it, and a field for every keyword.
inline QString paymentLayout(int detailRows = 6)
{
    using namespace LayoutRows;
    QString sql = layout(1, 150, 210) + text(1, 1, QStringLiteral("付 款 凭 证"), 90, 5, 16, 1);
    int id = 100;
    for (double x : {10, 49, 69, 99, 119, 139, 159, 179, 199})
        sql += line(id++, 1, x, 40, x, 40 + 8 * (detailRows + 1));
    for (int i = 0; i < detailRows + 2; ++i)
        sql += line(id++, 1, 10, 40 + 8 * i, 199, 40 + 8 * i, i == 0 ? 2 : 1);
    const struct {
        const char *keyword;
        double left, top, width;
    } fields[] = {
        {"凭证类型", 10, 20, 40},  {"凭证日期", 60, 20, 50},   {"凭证编号", 120, 20, 60}, {"附件张数", 170, 12, 25},
        {"核算单位", 10, 30, 60},  {"单位(个人)", 80, 30, 30}, {"收/付款方式", 150, 30, 40},
        {"摘要", 20, 42, 20},      {"科目代码", 50, 42, 18},   {"科目名称", 70, 42, 20},  {"借方金额", 100, 42, 18},
        {"贷方金额", 120, 42, 18}, {"税额", 140, 42, 18},      {"合计", 160, 42, 18},
        {"合计(大写)", 12, 100, 80}, {"审批", 10, 110, 120},   {"报销人", 150, 110, 40},  {"制单人", 150, 130, 40},
    };
    int fieldId = 1;
    for (const auto &f : fields)
        sql += field(fieldId++, 1, QString::fromUtf8(f.keyword), f.left, f.top, f.width);
    return sql;
}
