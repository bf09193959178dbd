#pragma once

// Department 02 holds three books of group 1, each of four receipts:
// HB-01 (SJ01): 0001 issued and paid 100, 0002 pre-issued and unpaid 50, 0003 voided
//            earlier (2026-05-01, 填写错误), 0004 blank;
// HB-02 (SJ01): all four issued and paid, 10 each: used up;
// HB-03 (DE05): all four blank.
// Not listed for group 1 and 02: R (returned, in stock), N (never issued), O (held by
// 03), G (group 2's, held by 02). Post CW01 writes off for group 1; CW02's membership
// of group 2 has ended.
inline const char *const WriteOffCompany = R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('02', '江南花园管理处', NULL), ('03', '滨江大厦管理处', NULL);
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "核销", "结束日期") VALUES
    (1, 'CW01', 1, NULL), (2, 'CW02', 1, '2025-01-01');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '02'), (1, '03'), (2, '02');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值", "份数") VALUES
    ('SJ01', '物业服务费收据', 0, 0, NULL, 50), ('DE05', '停车费定额发票', 0, 1, 5.00, 100);
INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES (1, 'SJ01'), (1, 'DE05');
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('HB-01', 1, 'SJ01', 4, '0001', '0004', '2026-05-01', '领用'),
    ('HB-02', 1, 'SJ01', 4, '0011', '0014', '2026-05-01', '领用'),
    ('HB-03', 1, 'DE05', 4, '0021', '0024', '2026-05-01', '领用'),
    ('R',  1, 'SJ01', 4, '0031', '0034', '2026-05-01', '在库'),
    ('N',  1, 'SJ01', 4, '0041', '0044', '2026-05-01', '在库'),
    ('O',  1, 'SJ01', 4, '0051', '0054', '2026-05-01', '领用'),
    ('G',  2, 'SJ01', 4, '0061', '0064', '2026-05-01', '领用');
INSERT INTO "票据领用记录" ("票据领用记录编号", "流水号", "管理人ID", "领用日期", "领用部门代号", "领用人代号") VALUES
    ('PL-1', 1, 1, '2026-06-01 10:00:00', '02', '1006'), ('PL-2', 2, 1, '2026-06-02 10:00:00', '03', '1004'),
    ('PL-3', 3, 2, '2026-06-03 10:00:00', '02', '1006');
INSERT INTO "票据领用清单" ("ID", "领用记录编号", "入库单编号", "归还日期") VALUES
    (1, 'PL-1', 'HB-01', NULL), (2, 'PL-1', 'HB-02', NULL), (3, 'PL-1', 'HB-03', NULL), (4, 'PL-1', 'R', '2026-06-20'),
    (5, 'PL-2', 'O', NULL), (6, 'PL-3', 'G', NULL);
INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "预开", "收款日期", "作废日期", "作废原因") VALUES
    ('HB-01', '0001', 100, '2026-06-05', 0, '2026-06-05', NULL, NULL),
    ('HB-01', '0002', 50,  '2026-06-06', 1, NULL,         NULL, NULL),
    ('HB-01', '0003', NULL, NULL,        0, NULL,         '2026-05-01', '填写错误'),
    ('HB-01', '0004', NULL, NULL,        0, NULL,         NULL, NULL),
    ('HB-02', '0011', 10, '2026-06-05', 0, '2026-06-05', NULL, NULL),
    ('HB-02', '0012', 10, '2026-06-05', 0, '2026-06-05', NULL, NULL),
    ('HB-02', '0013', 10, '2026-06-05', 0, '2026-06-05', NULL, NULL),
    ('HB-02', '0014', 10, '2026-06-05', 0, '2026-06-05', NULL, NULL),
    ('HB-03', '0021', 5, NULL, 0, NULL, NULL, NULL), ('HB-03', '0022', 5, NULL, 0, NULL, NULL, NULL),
    ('HB-03', '0023', 5, NULL, 0, NULL, NULL, NULL), ('HB-03', '0024', 5, NULL, 0, NULL, NULL, NULL),
    ('R', '0031', NULL, NULL, 0, NULL, NULL, NULL), ('N', '0041', NULL, NULL, 0, NULL, NULL, NULL),
    ('O', '0051', NULL, NULL, 0, NULL, NULL, NULL), ('G', '0061', NULL, NULL, 0, NULL, NULL, NULL);
)sql";
