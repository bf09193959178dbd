#pragma once

#include "IssueParties.h"

// On the shared issue rows (IssueParties.h): group 1 manages 03 and 02, group 2
// manages 04. Issue records of the first half of 2025 (the range the tests ask for)
// of group 1:
//   LY-7         typed number, 03, received by 1010, who has no name;
//   PL-00000001  02, 孙伟, at the very start of the first day (stored as the day alone);
//   PL-00000002  03, 吴磊;
//   PL-00000003  02, "电脑自动" (no employee row), on the last day late in the evening,
//                without a total.
// Never listed for group 1 in that range: PL-00000004 at the start of the day after,
// PL-00000005 in the last second before, PL-00000006 of group 2, PL-00000007 of no
// group.
// PL-00000001's lines: B-1 (parking tickets) written off and returned, B-2 (receipts)
// in use and without amount, B-3 (a custom format) written off only; B-9's type is a
// custom format not kept as a receipt, so its line is not listed.
inline const QString IssueRecordsFixture = withIssueParties(R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称") VALUES
    ('02', '江南花园管理处'), ('03', '滨江大厦管理处'), ('04', '翠湖苑管理处');
INSERT INTO "票据管理人管理部门" ("管理人ID", "部门") VALUES (1, '03'), (1, '02'), (2, '04');
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES
    ('ZS01', '自印收据', 50, 1), ('ZX', '旧格式', 50, 0);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('B-1', 1, 'DE05', 100, '5000101', '5000200', '2025-01-02', '在库'),
    ('B-2', 1, 'SJ01', 50, '0100101', '0100150', '2025-01-03 09:30:00', '领用'),
    ('B-3', 1, 'ZS01', 50, '0000001', '0000050', '2025-01-03', '领用'),
    ('B-9', 1, 'ZX', 50, '0000051', '0000100', '2025-01-03', '领用');
INSERT INTO "票据领用记录" ("票据领用记录编号", "流水号", "管理人ID", "领用日期", "领用部门代号", "领用人代号",
                            "领用数量", "领用票面金额合计", "领用时核销") VALUES
    ('PL-00000001', 1, 1,    '2025-01-01',          '02', '1006',     4,    512.5, 0),
    ('PL-00000002', 2, 1,    '2025-03-09 16:45:00', '03', '1008',     1,    0,     0),
    ('PL-00000003', 3, 1,    '2025-06-30 23:10:00', '02', '电脑自动', 1,    NULL,  NULL),
    ('PL-00000004', 4, 1,    '2025-07-01',          '02', '1006',     1,    0,     0),
    ('PL-00000005', 5, 1,    '2024-12-31 23:59:59', '02', '1006',     1,    0,     0),
    ('PL-00000006', 6, 2,    '2025-03-01',          '04', '1006',     1,    0,     0),
    ('PL-00000007', 7, NULL, '2025-03-01',          '02', '电脑自动', 1,    NULL,  NULL),
    ('LY-7',        0, 1,    '2025-02-01 08:00:00', '03', '1010',     2,    20,    0);
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "领用份数", "起始编号", "金额", "核销日期", "归还日期") VALUES
    ('PL-00000001', 'B-2', 50,  '100101',  NULL, NULL,         NULL),
    ('PL-00000001', 'B-1', 100, '5000101', 500,  '2025-05-01', '2025-05-01'),
    ('PL-00000001', 'B-3', 50,  '1',       12.5, '2025-05-02', NULL),
    ('PL-00000001', 'B-9', 50,  '51',      0,    NULL,         NULL),
    ('LY-7',        'B-2', 50,  '100101',  20,   NULL,         NULL);
)sql");
