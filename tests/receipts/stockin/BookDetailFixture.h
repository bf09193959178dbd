#pragma once

// The books of the book detail tests. B-01, a receipt book (项目, 摘要 and 金额 on its
// lines), holds one receipt in each state, each paid one booked as its number says:
//   001 blank                         007 paid, voucher rejected
//   002 written out, unpaid           008 paid, voucher approved, exchanged under a voucher in audit
//   003 paid, no voucher              009 written out and voided
//   004 paid, voucher not submitted   010 voided and written off
//   005 paid, voucher in audit        011 paid, its voucher number has no voucher
//   006 paid, voucher approved        012 voided blank, with the pre-issue flag
// 003 has two invoicing lines, one of them a 摘要 of two years' months; 006 has a line but its
// department is unknown. FP-01 is an invoice book (品名, 规格, 单位, 数量, 单价, 金额),
// DE-01 a fixed-amount one, ZS-01 a custom format's, O'NEIL-1 a receipt book whose number
// holds a quote. ZS-02's format is not kept as a receipt and XX-01's type is gone.
inline const char *const BookDetailFixture = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES ('02', '江南花园管理处'), ('03', '滨江大厦管理处');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "类别", "定额", "面值",
                        "品名", "规格", "项目", "摘要", "单位", "数量", "单价", "金额") VALUES
    ('SJ01', '物业服务费收据', '收据',     0, NULL, 0, 0, 1, 1, 0, 0, 0, 1),
    ('FP01', '增值税普通发票', '发票',     0, NULL, 1, 1, 0, 0, 1, 1, 1, 1),
    ('DE05', '停车费定额发票', '定额发票', 1, 5.00, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES
    ('ZS01', '装修押金收据', 20, 1), ('ZS02', '旧版收款凭证', 20, 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('B-01',     1, 'SJ01', 12, '001',  '012',  '2025-01-02', '领用'),
    ('FP-01',    1, 'FP01', 2,  '7001', '7002', '2025-01-02', '领用'),
    ('DE-01',    1, 'DE05', 2,  '5001', '5002', '2025-01-02', '领用'),
    ('ZS-01',    1, 'ZS01', 1,  '01',   '01',   '2025-01-02', '在库'),
    ('ZS-02',    1, 'ZS02', 1,  '01',   '01',   '2025-01-02', '在库'),
    ('XX-01',    1, 'GONE', 1,  '01',   '01',   '2025-01-02', '在库'),
    ('O''NEIL-1', 1, 'SJ01', 1,  '01',   '01',   '2025-01-02', '在库');
INSERT INTO "收入凭证" ("凭证编号", "交审日期", "审批日期", "审批同意") VALUES
    ('V-OK',    '2025-02-01 10:00:00', '2025-02-03 09:00:00', 1),
    ('V-NO',    '2025-02-01 10:00:00', '2025-02-03 09:00:00', 0),
    ('V-AUDIT', '2025-02-01 10:00:00', NULL,                  NULL),
    ('V-NEW',   NULL,                  NULL,                  NULL);
INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "开票部门编号", "开票人", "付款人", "收款人", "收款日期",
                    "预开", "收款凭证编号", "退票日期", "内换日期", "内换凭证编号", "作废日期", "核销日期") VALUES
    ('B-01', '001', NULL,  NULL,                  NULL, NULL,   NULL,        NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '002', 80,    '2025-01-10 09:00:00', '02', '郑丽', '1幢101室', NULL,   NULL,         1, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '003', 125.5, '2025-01-10 18:30:00', '02', '郑丽', '2幢202室', '郑丽', '2025-01-10', 0, NULL,         '2025-03-05', NULL,   NULL,      NULL,         NULL),
    ('B-01', '004', 320,   '2025-01-11',          '02', '郑丽', '3幢303室', '郑丽', '2025-01-11', 0, 'V-NEW',      NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '005', 320,   '2025-01-12',          '02', '郑丽', '4幢404室', '郑丽', '2025-01-12', 0, 'V-AUDIT',    NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '006', 320,   '2025-01-12',          '99', '郑丽', '5幢505室', '郑丽', '2025-01-12', 0, 'V-OK',       NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '007', 320,   '2025-01-13',          '02', '郑丽', '6幢606室', '郑丽', '2025-01-13', 0, 'V-NO',       NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '008', 320,   '2025-01-13',          '02', '郑丽', '7幢707室', '郑丽', '2025-01-13', 0, 'V-OK',       NULL, '2025-03-01', 'V-AUDIT', NULL,         NULL),
    ('B-01', '009', 320,   '2025-01-10',          '02', '郑丽', '8幢808室', NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      '2025-01-10', NULL),
    ('B-01', '010', 320,   '2025-01-14',          '02', '郑丽', '9幢909室', '郑丽', '2025-01-14', 0, NULL,         NULL, NULL,         NULL,      '2025-06-30', '2025-06-30'),
    ('B-01', '011', 320,   '2025-01-15',          '02', '郑丽', '1幢111室', '郑丽', '2025-01-15', 0, 'V-LOST',     NULL, NULL,         NULL,      NULL,         NULL),
    ('B-01', '012', NULL,  NULL,                  NULL, NULL,   NULL,        NULL,   NULL,         1, NULL,         NULL, NULL,         NULL,      '2025-06-30', NULL),
    ('FP-01', '7001', 25,  '2025-01-20',          '03', '李建国', '滨江大厦物业', '李建国', '2025-01-20', 0, NULL, NULL, NULL,       NULL,      NULL,         NULL),
    ('FP-01', '7002', NULL, NULL,                 NULL, NULL,   NULL,        NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('DE-01', '5001', 5,   '2025-01-20',          '03', NULL,   NULL,        NULL,   '2025-01-20', 0, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('DE-01', '5002', 5,   NULL,                  NULL, NULL,   NULL,        NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('ZS-01', '01',   NULL, NULL,                 NULL, NULL,   NULL,        NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      NULL,         NULL),
    ('O''NEIL-1', '01', NULL, NULL,               NULL, NULL,   NULL,        NULL,   NULL,         0, NULL,         NULL, NULL,         NULL,      NULL,         NULL);
INSERT INTO "票据开票数据" ("入库单编号", "票据编号", "品名", "规格", "项目", "摘要", "单位", "数量", "单价", "金额") VALUES
    ('B-01',  '003',  NULL,     NULL,   '物业服务费', '202501,202502,202503,202504,202505,202506,202507,202508,202509,202510,202511,202512,' ||
                                        '202601,202602,202603,202604,202605,202606,202607,202608,202609,202610,202611,202612', NULL, NULL, NULL, 105.5),
    ('B-01',  '003',  NULL,     NULL,   '垃圾清运费', NULL, NULL, NULL, NULL, 20),
    ('B-01',  '006',  NULL,     NULL,   '物业服务费', '202501', NULL, NULL, NULL, 320),
    ('FP-01', '7001', '车位租赁', '地下', NULL, NULL, '月', 2.5, 10, 25);
)sql";
