#pragma once

#include <QString>

// Group 1 manages 02 and 03; group 2 manages 04. Write-off records of the first half of
// 2025 of group 1:
//   HX-01  02, 孙伟, at the very start of the first day (stored as the day alone);
//   HX-02  03, written while the super-user was logged in (no employee row);
//   HX-03  02, 吴磊, late on the last day, without a total.
// Never listed for group 1 in that range: HX-04 at the start of the day after, HX-05 in
// the last second before, HX-06 of group 2, HX-07 of a department that is gone.
// HX-01's lines: B-2 (receipts) with both amounts Null, B-1 (parking tickets), B-3 of a
// custom format; B-9's type is a format not kept as a receipt, so it is not listed.
inline const char *const WriteOffRecordsFixture = R"sql(
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('1006', '孙伟'), ('1008', '吴磊');
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES
    ('02', '江南花园管理处'), ('03', '滨江大厦管理处'), ('04', '翠湖苑管理处');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '02'), (1, '03'), (2, '04');
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值") VALUES
    ('SJ01', '物业服务费收据', 0, 0, NULL), ('DE05', '停车费定额发票', 0, 1, 5);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES
    ('ZS01', '自印收据', 50, 1), ('ZX', '旧格式', 50, 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('B-1', 1, 'DE05', 100, '5000101', '5000200', '2025-01-02', '在库'),
    ('B-2', 1, 'SJ01', 50, '0100101', '0100150', '2025-01-03 09:30:00', '在库'),
    ('B-3', 1, 'ZS01', 50, '0000001', '0000050', '2025-01-03', '在库'),
    ('B-9', 1, 'ZX', 50, '0000051', '0000100', '2025-01-03', '在库');
INSERT INTO "票据核销记录" ("核销记录编号", "流水号", "管理人ID", "核销日期", "核销部门代号", "核销人", "核销数量", "开票金额") VALUES
    ('HX-01', 1, 1, '2025-01-01',          '02', '1006',     3,  512.5),
    ('HX-02', 2, 1, '2025-03-09 16:45:00', '03', '超级用户', 1,  20),
    ('HX-03', 3, 1, '2025-06-30 23:10:00', '02', '1008',     NULL, NULL),
    ('HX-04', 4, 1, '2025-07-01',          '02', '1006',     1,  0),
    ('HX-05', 5, 1, '2024-12-31 23:59:59', '02', '1006',     1,  0),
    ('HX-06', 6, 2, '2025-03-01',          '04', '1006',     1,  0),
    ('HX-07', 7, 1, '2025-03-01',          '99', '1006',     1,  0);
INSERT INTO "票据核销" ("核销记录编号", "入库单编号", "核销份数", "开票份数", "作废份数", "未用份数", "预开份数", "预开金额合计", "开票金额合计") VALUES
    ('HX-01', 'B-2', 50,  0,  50, 0, 0, NULL, NULL),
    ('HX-01', 'B-1', 100, 98, 2,  0, 1, 5,    490),
    ('HX-01', 'B-3', 50,  40, 0,  10, 0, 0,   22.5),
    ('HX-01', 'B-9', 50,  50, 0,  0, 0, 0,    100);
)sql";
