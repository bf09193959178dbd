#pragma once

// Payment sheets of March 2026 in three departments (甲部门 A1, 乙部门 B1, the ended
// 丙部门 C1), with the forms their lines name:
// - 现金-2026-00001 (1 March 09:00): two lines of A1 forms, the later-written first;
// - 现金-2026-00002 (5 March 18:30): one line of a B1 form;
// - 支票-2026-00001 (5 March 08:00): the B1 form 4 paid unnumbered (its line has no
//   voucher number) and a line with an empty one; an allocation-generated C1 form and an
//   unnumbered C1 form (voucher number '') carry nothing of it but the sheet number and
//   the empty text;
// - 网上银行-2026-00001 (6 March midnight): one line of an A1 form, no head amount;
// - 现金-2026-00003 (4 March) and 支票-2026-00'07 (10 February): no lines;
// - 汇票-2026-00001 (15 January): a method of none of the three, no lines.
// 现金-今日 is paid today.
inline const char *const PaymentSheetFixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('A1', '甲部门', NULL), ('B1', '乙部门', NULL), ('C1', '丙部门', '2020-12-31');
INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "付款方式", "出纳退回", "凭证编号",
                        "报销支付单编号") VALUES
    (1, 'BX-1', '日常报销', 'A1', '现金', 0, 'o202603000001', '现金-2026-00001'),
    (2, 'BX-2', '日常报销', 'A1', '现金', 0, 'o202603000002', '现金-2026-00001'),
    (3, 'BX-3', '日常报销', 'B1', '现金', 0, 'o202603000003', '现金-2026-00002'),
    (4, 'BX-4', '日常报销', 'B1', '银行--支票', 0, NULL, '支票-2026-00001'),
    (5, 'BX-5', '分摊自动生成', 'C1', NULL, 0, NULL, '支票-2026-00001'),
    (6, 'BX-6', '日常报销', 'A1', '银行-网上银行', 0, 'o202603000006', '网上银行-2026-00001'),
    (7, 'BX-7', '日常报销', 'C1', '银行--支票', 0, '', NULL);
INSERT INTO "报销支付确认单" ("ID", "报销支付单编号", "流水号", "支付日期", "确认人", "支付方式", "金额") VALUES
    (1, '现金-2026-00001', 1, '2026-03-01 09:00:00', '陈静', '现金', 1234.50),
    (2, '现金-2026-00002', 2, '2026-03-05 18:30:00', '陈静', '现金', 300),
    (3, '支票-2026-00001', 1, '2026-03-05 08:00:00', '刘芳', '支票', 500),
    (4, '网上银行-2026-00001', 1, '2026-03-06 00:00:00', '陈静', '网上银行', NULL),
    (5, '现金-2026-00003', 3, '2026-03-04 12:00:00', '陈静', '现金', 0),
    (6, '支票-2026-00''07', 7, '2026-02-10 10:00:00', '陈静', '支票', 0),
    (7, '汇票-2026-00001', 1, '2026-01-15 10:00:00', '陈静', '汇票', 0),
    (8, '现金-今日', 9, strftime('%Y-%m-%d 10:00:00', 'now', 'localtime'), '陈静', '现金', 10);
INSERT INTO "报销支付确认清单" ("ID", "报销支付单编号", "凭证编号", "银行", "卡号", "姓名", "单位", "用途", "金额") VALUES
    (2, '现金-2026-00001', 'o202603000001', '工商银行', '6222000011112222', '张三', NULL, NULL, 985.50),
    (1, '现金-2026-00001', 'o202603000002', '建设银行', NULL, '李四', NULL, NULL, 249),
    (3, '现金-2026-00002', 'o202603000003', '农业银行', '6228000033334444', '王五', NULL, NULL, 300),
    (4, '支票-2026-00001', NULL, NULL, NULL, NULL, '丁公司', '设备款', 500),
    (5, '支票-2026-00001', '', NULL, NULL, NULL, NULL, NULL, NULL),
    (6, '网上银行-2026-00001', 'o202603000006', '招商银行', '7550001', NULL, '己公司', NULL, 1200);
)sql";
