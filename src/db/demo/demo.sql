-- The demo company: a head office with its finance office and general office, and
-- the property-management offices that collect fees and hold receipt books.
-- Every demo login's password is 123456.

INSERT INTO "职能部门类别" ("部门类别代号", "部门类别名称") VALUES
    ('01', '公司本部'),
    ('02', '职能部门'),
    ('03', '物业管理处');

INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "职能部门类别代号", "起始日期", "终止日期", "序号", "显示协调位置", "发票领用", "帐号") VALUES
    ('01',   '滨江物业总公司', '01', '2015-01-01', NULL,         1,  1, 0, '6222 0210 0100 0001'),
    ('0101', '财务部',         '02', '2015-01-01', NULL,         2,  2, 1, '6222 0210 0100 0002'),
    ('0102', '综合办公室',     '02', '2015-01-01', NULL,         3,  3, 0, '6222 0210 0100 0003'),
    ('0103', '工程部',         '02', '2016-03-01', NULL,         4,  4, 0, '6222 0210 0100 0004'),
    ('02',   '江南花园管理处', '03', '2015-01-01', NULL,         5,  5, 1, '6222 0210 0100 0005'),
    ('0201', '江南花园客服中心', '03', '2018-05-01', NULL,       6,  6, 1, '6222 0210 0100 0006'),
    ('03',   '滨江大厦管理处', '03', '2016-07-01', NULL,         7,  7, 1, '6222 0210 0100 0007'),
    ('04',   '翠湖苑管理处',   '03', '2019-09-01', NULL,         8,  8, 1, '6222 0210 0100 0008'),
    ('05',   '东城广场管理处', '03', '2017-01-01', '2024-12-31', 9,  9, 1, '6222 0210 0100 0009');

-- Parents change over time: the customer centre moved from the head office to the
-- Jiangnan Garden office in 2021.
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('0101', '01', '2015-01-01', NULL),
    ('0102', '01', '2015-01-01', NULL),
    ('0103', '01', '2016-03-01', NULL),
    ('02',   '01', '2015-01-01', NULL),
    ('0201', '01', '2018-05-01', '2020-12-31'),
    ('0201', '02', '2021-01-01', NULL),
    ('03',   '01', '2016-07-01', NULL),
    ('04',   '01', '2019-09-01', NULL),
    ('05',   '01', '2017-01-01', '2024-12-31');

INSERT INTO "岗位类别" ("岗位类别编号", "岗位类别名称") VALUES
    ('01', '管理岗'),
    ('02', '专业技术岗'),
    ('03', '操作岗');

INSERT INTO "员工档案" ("工号", "姓名", "帐号密码", "离职日期", "员工类别", "身份证号码") VALUES
    ('1001', '陈静',   '123456', NULL,         '正式员工', '330102198803151226'),
    ('1002', '王海涛', '123456', NULL,         '正式员工', '330104198511020317'),
    ('1003', '刘芳',   '123456', NULL,         '正式员工', '330106197906250048'),
    ('1004', '李建国', '123456', '2025-06-30', '正式员工', '330103197212080911'),
    ('1005', '赵敏',   '123456', NULL,         '合同工',   '330105199204170522'),
    ('1006', '孙伟',   '123456', NULL,         '正式员工', '330102199001090635'),
    ('1007', '周晓燕', '123456', NULL,         '合同工',   '330108199510300727'),
    ('1008', '吴磊',   '123456', NULL,         '正式员工', '330109198707210419'),
    ('1009', '郑丽',   '123456', NULL,         '合同工',   '330106199308140266');

INSERT INTO "岗位信息new" ("岗位代号", "岗位名称", "职能部门代号", "岗位类别代号", "工号", "终止日期") VALUES
    ('CW01', '财务经理',     '0101', '01', '1003', NULL),
    ('CW02', '出纳',         '0101', '02', '1001', NULL),
    ('CW03', '会计',         '0101', '02', '1002', NULL),
    ('CW04', '票据管理员',   '0101', '03', '1002', NULL),
    ('BG01', '行政文员',     '0102', '03', '1007', NULL),
    ('JN01', '管理处主任',   '02',   '01', '1008', NULL),
    ('JN02', '收费员',       '02',   '03', '1006', NULL),
    ('KF01', '客服专员',     '0201', '03', '1009', NULL),
    ('BJ01', '收费员',       '03',   '03', NULL,   NULL),
    ('DC01', '收费员',       '05',   '03', NULL,   '2024-12-31');

-- 1002 holds two posts; 1004 has left the company with an assignment still open;
-- 1005's only assignment has ended.
INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "主要岗位", "入岗日期", "离岗日期") VALUES
    ('1001', 'CW02', 1, '2019-03-01', NULL),
    ('1002', 'CW03', 1, '2016-08-15', NULL),
    ('1002', 'CW04', 0, '2020-01-01', NULL),
    ('1003', 'CW01', 1, '2015-01-01', NULL),
    ('1004', 'BJ01', 1, '2016-07-01', NULL),
    ('1005', 'DC01', 1, '2020-04-01', '2024-12-31'),
    ('1006', 'JN02', 1, '2018-06-01', NULL),
    ('1007', 'BG01', 1, '2021-09-01', NULL),
    ('1008', 'JN01', 1, '2017-02-01', NULL),
    ('1009', 'KF01', 1, '2021-01-01', NULL);

-- Post privileges. G01: every finance function (the cashier's); G02: the receipt
-- functions (the receipt clerk's); G03: the settings. The finance manager holds all
-- three; the general office's clerk holds none, and the fee collector's only group is
-- not granted.
INSERT INTO "GroupPrivilege" ("GroupID", "FormName", "Popedom") VALUES
    ('G01', '财务处理C', 1),
    ('G01', '报销支付确认', 1),
    ('G01', '报销支付清单', 1),
    ('G01', '收入凭证审核', 1),
    ('G01', '封帐及解封', 1),
    ('G01', '薪资支付确认', 1),
    ('G01', '奖金财务处理', 1),
    ('G01', '财务凭证上传', 1),
    ('G01', '统计报表CW', 1),
    ('G01', '支付确认清单查询和打印', 1),
    ('G02', '票据管理', 1),
    ('G02', '票据入库', 1),
    ('G02', '票据领用', 1),
    ('G02', '票据簿共用设置', 1),
    ('G02', '票据核销', 1),
    ('G02', '税务注销', 1),
    ('G02', '统计报表CW', 1),
    ('G02', '票据使用情况', 1),
    ('G02', '管理处现有票据查询', 1),
    ('G02', '票据库存情况统计', 1),
    ('G02', '部门票据领用汇总', 1),
    ('G03', '设置', 1),
    ('G03', '税控机设置', 1),
    ('G03', '票据管理人员设置', 1),
    ('G04', '票据管理', 1),
    ('G04', '票据使用情况', 1);

INSERT INTO "岗位权限设置" ("组代号", "岗位代号", "授权") VALUES
    ('G01', 'CW02', 1),
    ('G01', 'CW01', 1),
    ('G02', 'CW01', 1),
    ('G03', 'CW01', 1),
    ('G02', 'CW04', 1),
    ('G03', 'CW04', 1),
    ('G01', 'CW03', 1),
    ('G04', 'JN02', 0);

-- Receipt types: tax-controlled invoices, plain receipts and fixed-amount tickets,
-- and two custom formats of which one is kept as a receipt.
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "类别", "无票据编号", "税控", "定额", "面值", "份数",
                        "品名", "规格", "项目", "摘要", "单位", "数量", "单价", "金额") VALUES
    ('FP01', '增值税普通发票',       '发票',     0, 1, 0, NULL,  25,  1, 1, 0, 0, 1, 1, 1, 1),
    ('SJ01', '物业服务费收据',       '收据',     0, 0, 0, NULL,  50,  0, 0, 1, 1, 0, 0, 0, 1),
    ('SJ02', '押金收据',             '收据',     0, 0, 0, NULL,  50,  0, 0, 1, 1, 0, 0, 0, 1),
    ('DE05', '停车费定额发票(5元)',  '定额发票', 0, 0, 1, 5.00,  100, 0, 0, 0, 0, 0, 0, 0, 0),
    ('DE10', '停车费定额发票(10元)', '定额发票', 0, 0, 1, 10.00, 100, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES
    ('ZS01', '装修押金收据', 50, 1),
    ('ZS02', '旧版收款凭证', 50, 0);

INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES
    (1, '财务部票据组'),
    (2, '江南花园票据组'),
    (3, '滨江大厦票据组');

-- The receipt clerk stocks in, issues and writes off for the finance office's group,
-- and so does the finance manager, who holds every right there; the cashier only
-- writes off; the Binjiang membership has ended.
INSERT INTO "票据管理人员" ("管理人ID", "部门", "岗位", "姓名", "开始日期", "结束日期", "入库", "领用", "核销", "凭证审核") VALUES
    (1, '0101 财务部',         'CW04', '王海涛', '2020-01-01', NULL,         1, 1, 1, 0),
    (1, '0101 财务部',         'CW02', '陈静',   '2020-01-01', NULL,         0, 0, 1, 1),
    (1, '0101 财务部',         'CW01', '刘芳',   '2024-01-01', NULL,         1, 1, 1, 1),
    (2, '02 江南花园管理处',   'JN02', '孙伟',   '2021-03-01', NULL,         0, 1, 1, 0),
    (2, '02 江南花园管理处',   'JN01', '吴磊',   '2021-03-01', NULL,         0, 0, 0, 1),
    (3, '03 滨江大厦管理处',   'BJ01', NULL,     '2019-01-01', '2024-06-30', 1, 1, 1, 0);

INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES
    (1, '02'), (1, '0201'), (1, '03'), (1, '04'),
    (2, '02'), (2, '0201'),
    (3, '03');

INSERT INTO "票据管理人票据类型" ("管理人ID", "票据类型代号") VALUES
    (1, 'FP01'), (1, 'SJ01'), (1, 'DE05'), (1, 'DE10'), (1, 'ZS01'),
    (2, 'SJ01'), (2, 'DE10'),
    (3, 'SJ01');

-- The head office's own row in the hierarchy (no parent), so that trees built from the
-- rows valid today start from it.
INSERT INTO "上级部门new" ("职能部门编号", "上级部门编号", "起始日期", "终止日期") VALUES
    ('01', NULL, '2015-01-01', NULL);

-- Tax-control machines for the invoices: one bought for the customer centre and not yet
-- enabled, one in use at Jiangnan Garden, one stopped at Binjiang Tower.
INSERT INTO "票据税控机" ("税控机编号", "对应票据类型", "使用单位", "税控码", "税务登记号", "开户银行", "银行帐号",
                          "启用日期", "终止日期", "软件名称", "启动后名称") VALUES
    ('SK003', 'FP01', '0201', '', '913301027045862130', '工商银行滨江支行', '1202 0210 0900 1234 567',
     NULL, NULL, NULL, NULL),
    ('SK001', 'FP01', '02', '661234567890', '913301027045862130', '工商银行滨江支行', '1202 0210 0900 1234 567',
     '2021-03-01', NULL, NULL, NULL),
    ('SK002', 'FP01', '03', '661234567801', '913301027045862130', '建设银行滨江支行', '3305 0161 6270 0000 0088',
     '2019-01-01', '2023-12-31', NULL, NULL);

-- Jiangnan Garden's books are shared by its customer centre and by Cuihu Garden;
-- Binjiang Tower's by the East City office, since closed.
INSERT INTO "票据共用设置" ("领用部门编号", "共用部门编号") VALUES
    ('02', '0201'), ('02', '04'),
    ('03', '05');

-- Receipt books of the three groups, from their stock-in to today. Automatic numbers
-- are the year of the stock-in and a serial that runs on over all years; three books
-- were numbered by hand and have no serial. The invoices are bound to Jiangnan
-- Garden's machine. The final state of each book is given here; the issue records, the
-- lines and the receipts below tell how it came there.
INSERT INTO "票据入库单" ("入库单编号", "流水号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号",
                          "入库时间", "状态", "税控机编号", "税控", "备注", "使用", "税务注销日期") VALUES
    ('2024-00000001', 1,    3, 'SJ01', 50,  '0200001',  '0200050',  '2024-01-10', '核销', NULL,    0, NULL,           0, '2024-12-20'),
    ('2024-00000002', 2,    3, 'SJ01', 50,  '0200051',  '0200100',  '2024-01-10', '领用', NULL,    0, NULL,           0, NULL),
    ('BJ-2024-001',   NULL, 3, 'SJ01', 50,  '0200101',  '0200150',  '2024-03-01', '在库', NULL,    0, '滨江大厦自编号', 0, NULL),
    ('2024-00000003', 3,    1, 'SJ01', 50,  '0100001',  '0100050',  '2024-03-05', '核销', NULL,    0, NULL,           0, NULL),
    ('2024-00000004', 4,    1, 'FP01', 25,  '03124001', '03124025', '2024-09-02', '领用', 'SK001', 1, NULL,           0, NULL),
    ('2025-00000005', 5,    1, 'DE05', 100, '5000001',  '5000100',  '2025-03-03', '领用', NULL,    0, '停车场收费',   0, NULL),
    ('2025-00000006', 6,    1, 'DE10', 100, '1000001',  '1000100',  '2025-03-03', '领用', NULL,    0, '停车场收费',   0, NULL),
    ('2025-00000007', 7,    2, 'SJ01', 50,  '0300001',  '0300050',  '2025-04-01', '领用', NULL,    0, NULL,           0, NULL),
    ('2025-00000008', 8,    2, 'DE10', 100, '1100001',  '1100100',  '2025-04-01', '领用', NULL,    0, NULL,           0, NULL),
    ('2025-00000009', 9,    1, 'SJ01', 50,  '0100051',  '0100100',  '2025-05-06', '在库', NULL,    0, '滨江大厦退回', 1, NULL),
    ('JN-2025-01',    NULL, 2, 'SJ01', 50,  '0300051',  '0300100',  '2025-06-02', '在库', NULL,    0, NULL,           0, NULL),
    ('2025-00000010', 10,   1, 'FP01', 25,  '03125001', '03125025', '2025-09-01', '在库', 'SK001', 1, NULL,           0, NULL),
    ('2025-00000011', 11,   1, 'ZS01', 50,  '000001',   '000050',   '2025-09-01', '在库', NULL,    0, NULL,           0, NULL),
    ('2025-00000012', 12,   2, 'DE10', 100, '1100101',  '1100200',  '2025-10-09', '在库', NULL,    0, NULL,           0, NULL),
    ('2026-00000013', 13,   1, 'SJ01', 50,  '0100101',  '0100150',  '2026-01-08', '领用', NULL,    0, NULL,           0, NULL),
    ('2026-00000014', 14,   1, 'SJ01', 50,  '0100151',  '0100200',  '2026-01-08', '领用', NULL,    0, NULL,           0, NULL),
    ('2026-00000015', 15,   1, 'DE05', 100, '5000101',  '5000200',  '2026-03-02', '领用', NULL,    0, NULL,           0, NULL),
    ('2026-00000016', 16,   1, 'SJ01', 50,  '0100201',  '0100250',  '2026-06-01', '在库', NULL,    0, NULL,           0, NULL),
    ('2026-00000017', 17,   1, 'SJ01', 50,  '0100251',  '0100300',  '2026-06-01', '在库', NULL,    0, NULL,           0, NULL),
    ('2026-00000018', 18,   1, 'DE10', 100, '1000101',  '1000200',  '2026-06-01', '在库', NULL,    0, NULL,           0, NULL),
    ('2026-00000019', 19,   1, 'FP01', 25,  '03126001', '03126025', '2026-11-02', '在库', 'SK001', 1, NULL,           0, NULL),
    ('2026-00000020', 20,   1, 'FP01', 25,  '03126026', '03126050', '2026-11-02', '在库', 'SK001', 1, NULL,           0, NULL),
    ('00000021',      NULL, 1, 'DE05', 100, '5000201',  '5000300',  '2026-12-01', '在库', NULL,    0, NULL,           0, NULL);

-- Every book's receipts as the stock-in wrote them, all blank: one a number from the
-- first to the last, zero-filled to the width of the first number, with the type's
-- face value (none for the invoices, the receipts and the custom format).
INSERT INTO "票据" ("入库单编号", "票据编号", "金额")
WITH RECURSIVE "号码" ("本ID", "入库单编号", "号", "止", "宽", "面值") AS (
    SELECT b."ID", b."入库单编号", CAST(b."起始编号" AS INTEGER), CAST(b."终止编号" AS INTEGER),
           length(b."起始编号"), NULLIF(t."面值", 0)
    FROM "票据入库单" b LEFT JOIN "票据类型" t ON t."票据类型代号" = b."票据类型编号"
    UNION ALL
    SELECT "本ID", "入库单编号", "号" + 1, "止", "宽", "面值" FROM "号码" WHERE "号" < "止"
)
SELECT "入库单编号", printf('%0*d', "宽", "号"), "面值" FROM "号码" ORDER BY "本ID", "号";

-- Issue records: the issue window's (its group, a recipient of the receiving
-- department), Jiangnan Garden's own typed number, and the direct issue of an invoice
-- book to its machine's department on the day it came in.
INSERT INTO "票据领用记录" ("票据领用记录编号", "流水号", "管理人ID", "领用日期", "领用部门代号", "领用人代号",
                            "领用数量", "领用票面金额合计", "领用时核销") VALUES
    ('PL-00000001', 1, 3,    '2024-01-15 10:20:00', '03',   '1004',     1,    0,    0),
    ('PL-00000002', 2, 1,    '2024-03-12 09:40:00', '02',   '1006',     1,    0,    0),
    ('PL-00000003', 3, 3,    '2024-05-06 14:05:00', '03',   '1004',     1,    0,    0),
    ('PL-00000004', 4, 1,    '2024-09-02',          '02',   '电脑自动', 1,    NULL, NULL),
    ('PL-00000005', 5, 1,    '2025-03-10 10:00:00', '0201', '1009',     2,    1500, 1),
    ('JN2025-001',  0, 2,    '2025-04-07 15:30:00', '0201', '1009',     2,    1000, 0),
    ('PL-00000006', 6, 1,    '2025-05-20 09:15:00', '03',   '1004',     1,    0,    0),
    ('PL-00000007', 7, 1,    '2026-01-15 11:00:00', '02',   '1008',     2,    0,    0),
    ('PL-00000008', 8, 1,    '2026-03-09 16:45:00', '0201', '1009',     1,    500,  0);

-- One line a book, from the blank receipts the book held when it was issued (all of
-- them: none of these books had been issued before), as the confirmation writes it;
-- three books have since been written off and returned.
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "领用份数", "起始编号", "金额", "核销日期", "归还日期")
SELECT l."记录", l."本", COUNT(*), CAST(MIN(r."票据编号") AS INTEGER), COALESCE(SUM(r."金额"), 0), l."归还", l."归还"
FROM (SELECT column1 AS "序", column2 AS "记录", column3 AS "本", column4 AS "归还" FROM (VALUES
    (1,  'PL-00000001', '2024-00000001', '2024-06-28'),
    (2,  'PL-00000002', '2024-00000003', '2024-10-31'),
    (3,  'PL-00000003', '2024-00000002', NULL),
    (5,  'PL-00000005', '2025-00000005', NULL),
    (6,  'PL-00000005', '2025-00000006', NULL),
    (7,  'JN2025-001',  '2025-00000007', NULL),
    (8,  'JN2025-001',  '2025-00000008', NULL),
    (9,  'PL-00000006', '2025-00000009', '2025-11-28'),
    (10, 'PL-00000007', '2026-00000013', NULL),
    (11, 'PL-00000007', '2026-00000014', NULL),
    (12, 'PL-00000008', '2026-00000015', NULL))) l
JOIN "票据" r ON r."入库单编号" = l."本"
GROUP BY l."序" ORDER BY l."序";

-- The direct issue's line: the book's count and first number as entered, no amount.
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "领用份数", "起始编号", "金额") VALUES
    ('PL-00000004', '2024-00000004', 25, '03124001', NULL);

-- The parking tickets issued with write-off at issue: stamped written out and paid at
-- the moment of the confirmation, by the receiving department.
UPDATE "票据" SET "开票日期" = '2025-03-10 10:02:37', "收款日期" = '2025-03-10 10:02:37', "开票部门编号" = '0201'
WHERE "入库单编号" IN ('2025-00000005', '2025-00000006');

-- What the fee offices did with their receipts since: runs of receipt numbers written
-- out and paid (收款), written out before the money came (预开), or written out wrongly
-- and voided (作废). The n-th receipt of a run is dated 首日 + (n - 1) × 间隔 days; the
-- payer and, where the type has no face value, the amount follow from the number.
CREATE TEMP TABLE "开票经过" (
    "入库单编号" TEXT, "从" TEXT, "到" TEXT, "经过" TEXT, "部门" TEXT, "开票人" TEXT,
    "首日" TEXT, "间隔" INTEGER, "作废原因" TEXT
);
INSERT INTO "开票经过" VALUES
    ('2024-00000001', '0200001',  '0200042',  '收款', '03',   '李建国', '2024-01-16', 3,  NULL),
    ('2024-00000003', '0100001',  '0100050',  '收款', '02',   '孙伟',   '2024-03-13', 4,  NULL),
    ('2024-00000002', '0200051',  '0200080',  '收款', '03',   '李建国', '2024-05-07', 7,  NULL),
    ('2024-00000002', '0200081',  '0200082',  '预开', '03',   '李建国', '2025-01-06', 10, NULL),
    ('2024-00000002', '0200083',  '0200083',  '作废', '03',   '李建国', '2025-01-20', 0,  '填写错误'),
    ('2024-00000004', '03124001', '03124016', '收款', '02',   '孙伟',   '2024-09-05', 14, NULL),
    ('2024-00000004', '03124017', '03124017', '作废', '02',   '孙伟',   '2025-05-06', 0,  '开票错误'),
    ('2025-00000007', '0300001',  '0300012',  '收款', '0201', '郑丽',   '2025-04-08', 9,  NULL),
    ('2025-00000007', '0300013',  '0300014',  '预开', '0201', '郑丽',   '2025-08-20', 15, NULL),
    ('2025-00000008', '1100001',  '1100035',  '收款', '0201', '郑丽',   '2025-04-08', 2,  NULL),
    ('2025-00000009', '0100051',  '0100070',  '收款', '03',   '李建国', '2025-05-21', 2,  NULL),
    ('2026-00000013', '0100101',  '0100118',  '收款', '02',   '吴磊',   '2026-01-16', 3,  NULL),
    ('2026-00000013', '0100119',  '0100121',  '预开', '02',   '吴磊',   '2026-11-20', 7,  NULL),
    ('2026-00000013', '0100122',  '0100122',  '作废', '02',   '吴磊',   '2026-12-10', 0,  '填写错误'),
    ('2026-00000015', '5000101',  '5000160',  '收款', '0201', '郑丽',   '2026-03-10', 3,  NULL);

UPDATE "票据" SET
    "开票日期" = date(e."首日", printf('+%d days', (CAST("票据编号" AS INTEGER) - CAST(e."从" AS INTEGER)) * e."间隔")),
    "开票部门编号" = e."部门",
    "开票人" = e."开票人",
    "收款人" = CASE WHEN e."经过" = '收款' THEN e."开票人" END,
    "付款人" = printf('%d幢%d0%d室业主', CAST("票据编号" AS INTEGER) % 12 + 1, CAST("票据编号" AS INTEGER) % 6 + 1,
                      CAST("票据编号" AS INTEGER) % 4 + 1),
    "金额" = COALESCE("金额", 320 + CAST("票据编号" AS INTEGER) % 9 * 95.5),
    "预开" = (e."经过" = '预开'),
    "作废日期" = CASE WHEN e."经过" = '作废' THEN e."首日" END,
    "作废原因" = e."作废原因"
FROM "开票经过" e
WHERE "票据"."入库单编号" = e."入库单编号" AND "票据编号" BETWEEN e."从" AND e."到";
-- The money for a paid receipt came the day it was written out.
UPDATE "票据" SET "收款日期" = "开票日期"
WHERE "开票日期" IS NOT NULL AND "收款日期" IS NULL AND "预开" = 0 AND "作废日期" IS NULL;

-- Books written off with return: the receipts written out are written off, the blank
-- ones voided where the write-off was told so, and the issue line closed (its dates are
-- in the lines above). Two of them were written off for good afterwards, and the
-- oldest has been cancelled for tax.
CREATE TEMP TABLE "核销归还" ("入库单编号" TEXT, "日期" TEXT, "核销人" TEXT, "空白作废" INTEGER);
INSERT INTO "核销归还" VALUES
    ('2024-00000001', '2024-06-28', '1004', 1),
    ('2024-00000003', '2024-10-31', '1002', 0),
    ('2025-00000009', '2025-11-28', '1002', 0);

UPDATE "票据" SET "作废日期" = w."日期", "作废原因" = '核销时作废'
FROM "核销归还" w
WHERE "票据"."入库单编号" = w."入库单编号" AND w."空白作废" = 1 AND "开票日期" IS NULL;
UPDATE "票据" SET "核销日期" = w."日期", "核销人" = w."核销人"
FROM "核销归还" w
WHERE "票据"."入库单编号" = w."入库单编号" AND ("开票日期" IS NOT NULL OR "作废日期" IS NOT NULL);

-- Their write-off records, one a book, with the counts the write-off window listed
-- before it voided anything.
INSERT INTO "票据核销" ("核销记录编号", "入库单编号", "核销份数", "开票份数", "作废份数", "未用份数", "开票金额合计",
                        "预开份数", "预开金额合计")
SELECT n."编号", r."入库单编号",
       SUM(r."开票日期" IS NOT NULL OR r."作废日期" IS NOT NULL),
       SUM(r."开票日期" IS NOT NULL AND r."作废日期" IS NULL),
       SUM(r."作废日期" IS NOT NULL AND r."作废原因" IS NOT '核销时作废'),
       SUM(r."开票日期" IS NULL AND (r."作废日期" IS NULL OR r."作废原因" = '核销时作废')),
       COALESCE(SUM(CASE WHEN r."开票日期" IS NOT NULL AND r."作废日期" IS NULL THEN r."金额" END), 0), 0, 0
FROM (SELECT column1 AS "编号", column2 AS "本" FROM (VALUES
    ('HX00001', '2024-00000001'), ('HX00002', '2024-00000003'), ('HX00003', '2025-00000009'))) n
JOIN "票据" r ON r."入库单编号" = n."本"
GROUP BY n."编号", r."入库单编号";
INSERT INTO "票据核销记录" ("核销记录编号", "字", "流水号", "管理人ID", "核销部门代号", "核销日期", "核销人", "核销数量",
                            "已开数量", "作废数量", "未用数", "预开数量", "开票金额", "预开金额", "空白作废", "预开作废",
                            "核销说明")
SELECT n."编号", 'HX', n."号", n."组", n."部门", w."日期", w."核销人", 1, l."开票份数", l."作废份数", l."未用份数", 0,
       l."开票金额合计", 0, w."空白作废", 0, n."说明"
FROM (SELECT column1 AS "编号", column2 AS "号", column3 AS "组", column4 AS "部门", column5 AS "本", column6 AS "说明"
      FROM (VALUES ('HX00001', 1, 3, '03', '2024-00000001', '已用完'),
                   ('HX00002', 2, 1, '02', '2024-00000003', '已用完'),
                   ('HX00003', 3, 1, '03', '2025-00000009', '不再使用归还'))) n
JOIN "核销归还" w ON w."入库单编号" = n."本"
JOIN "票据核销" l ON l."核销记录编号" = n."编号";

DROP TABLE temp."开票经过";
DROP TABLE temp."核销归还";

-- The tax cancellation of the oldest book written off for good; 2024-00000003 waits for its own.
INSERT INTO "票据税务注销记录" ("注销记录编号", "字", "流水号", "注销日期", "注销数量", "注销人", "注销说明", "CzyDH",
                                "updatedate") VALUES
    ('00001', NULL, 1, '2024-12-20', 1, '1004', '年度税务注销', '1004', '2024-12-20');
INSERT INTO "票据税务注销清单" ("注销记录编号", "入库单编号", "注销份数") VALUES ('00001', '2024-00000001', 50);

-- Income vouchers of Jiangnan Garden for its receipts of book 2026-00000013, one in each
-- state of the audit: approved, rejected, in audit, not yet submitted. SR-2026-0010 was
-- rejected by the office's earlier audit, which left its receipts booked to it.
-- Receipt 0100103 was exchanged internally since, under a voucher still in audit;
-- 0100117 and 0100118 are paid and not booked yet.
INSERT INTO "收入凭证" ("凭证编号", "交审日期", "审批日期", "审批同意") VALUES
    ('SR-2026-0008', '2026-02-02 16:30:00', '2026-02-04 10:15:00', 1),
    ('SR-2026-0010', '2026-02-13 17:05:00', '2026-02-16 09:40:00', 0),
    ('SR-2026-0014', '2026-02-25 15:20:00', NULL,                  NULL),
    ('SR-2026-0017', NULL,                  NULL,                  NULL),
    ('NH-2026-0002', '2026-02-26 11:00:00', NULL,                  NULL);

UPDATE "票据" SET "收款凭证编号" = CASE
        WHEN "票据编号" BETWEEN '0100101' AND '0100106' THEN 'SR-2026-0008'
        WHEN "票据编号" BETWEEN '0100107' AND '0100110' THEN 'SR-2026-0010'
        WHEN "票据编号" BETWEEN '0100111' AND '0100113' THEN 'SR-2026-0014'
        ELSE 'SR-2026-0017' END
WHERE "入库单编号" = '2026-00000013' AND "票据编号" BETWEEN '0100101' AND '0100116';
UPDATE "票据" SET "内换日期" = '2026-02-20', "内换凭证编号" = 'NH-2026-0002'
WHERE "入库单编号" = '2026-00000013' AND "票据编号" = '0100103';

-- What those receipts charged for: the property fee for the months it covers (a whole
-- year for every fourth receipt, a quarter otherwise) and the refuse collection, which
-- together make the receipt's amount. The invoices of book 2024-00000004 carry one line
-- each, the service by its name, kind and unit.
INSERT INTO "票据开票数据" ("入库单编号", "票据编号", "项目", "摘要", "金额", "科目代号")
SELECT r."入库单编号", r."票据编号", '物业服务费',
       CASE WHEN CAST(r."票据编号" AS INTEGER) % 4 = 1
            THEN '2026年度物业服务费，按建筑面积逐月计收，含公共部位能耗分摊：'
                 || '202601,202602,202603,202604,202605,202606,202607,202608,202609,202610,202611,202612'
            ELSE '202601,202602,202603' END,
       r."金额" - 20, '5101'
FROM "票据" r
WHERE r."入库单编号" = '2026-00000013' AND r."开票日期" IS NOT NULL AND r."作废日期" IS NULL
UNION ALL
SELECT r."入库单编号", r."票据编号", '垃圾清运费', '第一季度', 20, '5102'
FROM "票据" r
WHERE r."入库单编号" = '2026-00000013' AND r."开票日期" IS NOT NULL AND r."作废日期" IS NULL;

INSERT INTO "票据开票数据" ("入库单编号", "票据编号", "品名", "规格", "单位", "数量", "单价", "金额", "税额", "科目代号")
SELECT r."入库单编号", r."票据编号", '物业管理服务', '住宅', '月', 1, r."金额", r."金额", 0, '5101'
FROM "票据" r
WHERE r."入库单编号" = '2024-00000004' AND r."开票日期" IS NOT NULL AND r."作废日期" IS NULL;

-- Reimbursement forms waiting for the cashier, in every payment method and several
-- departments: some already carry their voucher number, one cash form has no lines,
-- one line books to an account missing from the chart (so the detail panel leaves it
-- out), and a returned, an unapproved, a paid and a voided form stay out of the lists.
-- Form 14 was shared out by an allocation sheet into the generated forms 15 and 16,
-- which are paid with it; form 11 pays a contract.
INSERT INTO "财务科目" ("科目代号", "科目名称") VALUES
    ('6601', '管理费用-办公费'),
    ('6602', '管理费用-差旅费'),
    ('6603', '维修费'),
    ('6604', '管理费用-业务招待费'),
    ('2202', '应付账款');

INSERT INTO "报销单表" ("报销单ID", "报销单编号", "报销单类型", "部门代号", "报销人", "制单人", "报销日期", "审批日期",
                        "审批通过", "付款方式", "发卡银行", "银行卡种类", "银行卡号", "对方单位名称", "对方帐号",
                        "对方银行", "出纳退回", "出纳退回原因", "出纳", "出纳退回日期", "凭证编号", "凭证流水号",
                        "报销支付单编号", "财务支付确认日期", "作废日期") VALUES
    (1,  'BX2026120001', '日常报销', '0101', '李晓梅', '李晓梅', '2026-12-02 09:15:00', '2026-12-04', 1, '现金',
         '中国工商银行', '借记卡', '6222 0210 0211 3456', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         'o202612000001', 1, NULL, NULL, NULL),
    (2,  'BX2026120002', '日常报销', '0101', '王建国', '王建国', '2026-12-05', '2026-12-08', 1, '现金',
         '中国建设银行', '借记卡', '6217 0000 1020 7788', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL),
    (3,  'BX2026120003', '日常报销', '02', '陈志强', '赵敏', '2026-12-07 14:40:00', '2026-12-09', 1, '现金',
         '中国农业银行', '信用卡', '6228 4800 3312 0099', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         'o202612000002', 2, NULL, NULL, NULL),
    (4,  'BX2026120004', '日常报销', '03', '刘芳', '刘芳', '2026-12-10', '2026-12-11', 1, '现金',
         '中国银行', '借记卡', '6013 8200 0055 1234', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL),
    (5,  'BX2026120005', '日常报销', '04', '孙立', '孙立', '2026-12-11', '2026-12-12', 1, '现金',
         '中国工商银行', '借记卡', '6222 0210 0299 0001', NULL, NULL, NULL, 1, '发票抬头有误，请重开', '张会计',
         '2026-12-14', NULL, NULL, NULL, NULL, NULL),
    (6,  'BX2026120006', '日常报销', '01', '周海', '周海', '2026-12-15', NULL, 0, '现金',
         '中国银行', '借记卡', '6013 8200 0077 4321', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL),
    (7,  'BX2026110007', '日常报销', '01', '吴静', '吴静', '2026-11-20', '2026-11-22', 1, '现金',
         '中国建设银行', '借记卡', '6217 0000 1020 1122', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         'o202611000005', 5, '现金202600001', '2026-11-25', NULL),
    (8,  'BX2026120008', '日常报销', '02', '郑强', '郑强', '2026-12-16', '2026-12-17', 1, '现金',
         '中国农业银行', '借记卡', '6228 4800 3312 5566', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, '2026-12-18'),
    (9,  'BX2026120009', '日常报销', '01', '黄伟', '黄伟', '2026-12-03', '2026-12-06', 1, '银行--支票',
         NULL, NULL, NULL, '江城建材有限公司', NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (10, 'BX2026120010', '日常报销', '02', '陈志强', '赵敏', '2026-12-08', '2026-12-10', 1, '银行--支票',
         NULL, NULL, NULL, '滨江电梯维保有限公司', NULL, NULL, 0, NULL, NULL, NULL,
         'o202612000003', 3, NULL, NULL, NULL),
    (11, 'BX2026120011', '合同付款', '03', '刘芳', '刘芳', '2026-12-12', '2026-12-15', 1, '银行--支票',
         NULL, NULL, NULL, '华安保安服务有限公司', NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (12, 'BX2026120012', '日常报销', '0101', '李晓梅', '李晓梅', '2026-12-04', '2026-12-07', 1, '银行-网上银行',
         NULL, NULL, NULL, '江城办公设备有限公司', '3301 0400 1122 3344', '招商银行江城支行', 0, NULL, NULL, NULL,
         'o202612000004', 4, NULL, NULL, NULL),
    (13, 'BX2026120013', '日常报销', '04', '孙立', '孙立', '2026-12-18', '2026-12-20', 1, '银行-网上银行',
         NULL, NULL, NULL, '翠湖园林绿化有限公司', '6225 8801 2233 4455', '兴业银行江城分行', 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL),
    (14, 'BX2026120014', '日常报销', '02', '赵敏', '赵敏', '2026-12-19', '2026-12-21', 1, '银行-网上银行',
         NULL, NULL, NULL, '江城水务集团有限公司', '1202 0011 0900 8866', '中国工商银行江城分行', 0, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL),
    (15, 'BX2026120015', '分摊自动生成', '0201', '赵敏', '赵敏', '2026-12-19', '2026-12-21', 1, '银行-网上银行',
         NULL, NULL, NULL, '江城水务集团有限公司', '1202 0011 0900 8866', '中国工商银行江城分行', 0, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL),
    (16, 'BX2026120016', '分摊自动生成', '03', '赵敏', '赵敏', '2026-12-19', '2026-12-21', 1, '银行-网上银行',
         NULL, NULL, NULL, '江城水务集团有限公司', '1202 0011 0900 8866', '中国工商银行江城分行', 0, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL),
    (17, 'BX2026120017', '日常报销', '0101', '王建国', '王建国', '2026-12-22 16:05:00', '2026-12-23', 1, '现金',
         '中国建设银行', '借记卡', '6217 0000 1020 7788', NULL, NULL, NULL, 0, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL);

INSERT INTO "报销单明细" ("ID", "报销单ID", "科目代号", "摘要", "金额", "税额") VALUES
    (1,  1,  '6601', '购买办公用品（打印纸、墨盒）', 320.00, 41.60),
    (2,  1,  '6602', '赴省城参加物业管理培训差旅费', 580.00, 0),
    (3,  2,  '6601', '财务部文件柜一组', 1500.00, 195.00),
    (4,  3,  '6603', '江南花园3号楼水泵维修', 1200.00, 156.00),
    (5,  3,  '9999', '维修材料运费', 200.00, 0),
    (6,  9,  '2202', '支付建材货款（第二期）', 8500.00, 0),
    (7,  10, '6603', '电梯年度维保费（第四季度）', 6000.00, 360.00),
    (8,  10, '6603', '电梯应急更换钢丝绳', 1800.00, 234.00),
    (9,  11, '2202', '保安服务合同12月服务费', 24000.00, 1440.00),
    (10, 12, '6601', '复印机租赁费（12月）', 900.00, 117.00),
    (11, 12, '6601', '复印机耗材', 260.00, NULL),
    (12, 13, '6603', '翠湖苑绿化带补种', 3500.00, 315.00),
    (13, 14, '6603', '二次供水水箱清洗', 2400.00, 144.00),
    (14, 15, '6603', '二次供水水箱清洗（客服中心分摊）', 800.00, 48.00),
    (15, 16, '6603', '二次供水水箱清洗（滨江大厦分摊）', 800.00, 48.00),
    (16, 5,  '6604', '接待业主委员会工作餐', 460.00, 0),
    (17, 6,  '6601', '会议室绿植租摆', 300.00, 18.00),
    (18, 7,  '6602', '市内交通费', 126.50, 0),
    (19, 8,  '6601', '宣传栏制作', 880.00, 52.80),
    (20, 17, '6604', '节日慰问品', 1650.00, 0);

INSERT INTO "合同付款记录" ("合同编号", "凭证编号", "付款金额", "支付确认单编号") VALUES
    ('HT-2026-015', 'BX2026120011', 25440.00, NULL);

INSERT INTO "分摊单表" ("分摊单编号", "报销单ID") VALUES
    ('FT2026120001', 14);
INSERT INTO "分摊单明细表" ("分摊单编号", "报销单编号") VALUES
    ('FT2026120001', 'BX2026120015'),
    ('FT2026120001', 'BX2026120016');
