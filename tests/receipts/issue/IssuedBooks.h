#pragma once

#include "IssueParties.h"

// On the shared issue rows (IssueParties.h), receipt books at every stage of their
// issue, for the queries on who holds a receipt or a book. Departments that receive
// receipts: 02, 03, 04 (no name), 10 and the closed 9; 0101 receives none. Post CW04
// issues for group 1 only, CW09 for groups 1 and 2.
//
// Group 1's books:
//   B-IN     receipts issued to 02 (孙伟) on 2026-01-15 11:00 and in use there: 0100001
//            written out by 02, 0100002 blank, 0100003 voided blank;
//   B-TWICE  issued to 03 and returned, then issued to 02 to 1010 (who has no name);
//   B-BACK   issued to 03 (吴磊), written off and returned; 0100004 written out without a
//            department, and written off;
//   B-OLD    a receipt 0100001 too, issued to 03 in 2023, returned and written off for
//            good; written out by the closed 9 without amount or issuer;
//   B-NEW    never issued;
//   B-FP     an invoice book issued directly to 02 ("电脑自动") on the day it came in;
//   B-ZS     a custom receipt format, issued to 02;
//   B-DE     a ticket book issued to 02 on 2026-03-09 16:45 and in use;
//   B-HALF, B-HALF2  issued to 02, their lines with only one of the two closing dates;
//   B-STALE  issued to 02, its line in use, but the book back in stock.
// Group 2's B-G2 has a receipt 0100001 as well, issued to 10 (吴磊) on 2026-02-03 14:00.
inline const QString IssuedBooks = withIssueParties(R"sql(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期", "发票领用") VALUES
    ('02', '江南花园管理处', NULL, 1), ('9', '东城广场管理处', '2024-12-31', 1), ('0101', '财务部', NULL, 0),
    ('10', '翠湖苑管理处', NULL, 1), ('03', '滨江大厦管理处', NULL, 1), ('04', NULL, NULL, 1);
INSERT INTO "票据管理人员" ("管理人ID", "岗位", "领用", "结束日期") VALUES
    (1, 'CW04', 1, NULL), (2, 'CW04', 0, NULL), (1, 'CW09', 1, NULL), (2, 'CW09', 1, NULL);
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值") VALUES
    ('FP01', '增值税普通发票', 1, 0, NULL);
INSERT INTO "票据自定义格式" ("编号字", "格式名称", "份数", "票据管理") VALUES ('ZS01', '装修押金收据', 2, 1);
INSERT INTO "票据入库单" ("入库单编号", "管理人ID", "票据类型编号", "份数", "起始编号", "终止编号", "入库时间", "状态") VALUES
    ('B-IN',     1, 'SJ01', 3,   '0100001',  '0100003',  '2026-01-08', '领用'),
    ('B-TWICE',  1, 'SJ01', 2,   '0200001',  '0200002',  '2024-01-10', '领用'),
    ('B-BACK',   1, 'SJ01', 2,   '0100004',  '0100005',  '2025-05-06', '在库'),
    ('B-OLD',    1, 'SJ01', 1,   '0100001',  '0100001',  '2023-01-05', '核销'),
    ('B-NEW',    1, 'SJ01', 2,   '0300001',  '0300002',  '2026-06-01', '在库'),
    ('B-FP',     1, 'FP01', 2,   '03126001', '03126002', '2026-11-02', '领用'),
    ('B-ZS',     1, 'ZS01', 2,   '000001',   '000002',   '2025-09-01', '领用'),
    ('B-DE',     1, 'DE05', 100, '5000001',  '5000100',  '2026-03-02', '领用'),
    ('B-HALF',   1, 'DE05', 1,   '5000101',  '5000101',  '2026-03-02', '领用'),
    ('B-HALF2',  1, 'DE05', 1,   '5000102',  '5000102',  '2026-03-02', '领用'),
    ('B-STALE',  1, 'SJ01', 1,   '0400001',  '0400001',  '2026-03-02', '在库'),
    ('B-G2',     2, 'SJ01', 1,   '0100001',  '0100001',  '2026-02-01', '领用');
INSERT INTO "票据" ("入库单编号", "票据编号", "金额", "开票日期", "开票部门编号", "开票人", "作废日期", "核销日期") VALUES
    ('B-IN', '0100001', 120.5, '2026-01-16', '02', '孙伟', NULL, NULL),
    ('B-IN', '0100002', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-IN', '0100003', NULL, NULL, NULL, NULL, '2026-02-01', NULL),
    ('B-TWICE', '0200001', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-TWICE', '0200002', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-BACK', '0100004', 300, '2025-05-21 10:30:00', NULL, '李建国', NULL, '2025-11-28'),
    ('B-BACK', '0100005', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-OLD', '0100001', NULL, '2023-02-01', '9', NULL, NULL, '2023-06-30'),
    ('B-NEW', '0300001', NULL, NULL, NULL, NULL, NULL, NULL), ('B-NEW', '0300002', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-FP', '03126001', NULL, NULL, NULL, NULL, NULL, NULL), ('B-FP', '03126002', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-ZS', '000001', NULL, NULL, NULL, NULL, NULL, NULL), ('B-ZS', '000002', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-DE', '5000001', 5, NULL, NULL, NULL, NULL, NULL),
    ('B-STALE', '0400001', NULL, NULL, NULL, NULL, NULL, NULL),
    ('B-G2', '0100001', NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO "票据领用记录" ("票据领用记录编号", "管理人ID", "领用日期", "领用部门代号", "领用人代号") VALUES
    ('PL-1', 1, '2026-01-15 11:00:00', '02', '1006'),
    ('PL-2', 1, '2025-05-20 09:15:00', '03', '1008'),
    ('PL-3', 1, '2024-01-15 10:20:00', '03', '1008'),
    ('PL-4', 1, '2024-09-01 10:00:00', '02', '1010'),
    ('PL-5', 1, '2026-11-02',          '02', '电脑自动'),
    ('PL-6', 1, '2025-09-05 09:00:00', '02', '1006'),
    ('PL-7', 2, '2026-02-03 14:00:00', '10', '1008'),
    ('PL-8', 1, '2023-01-10 09:00:00', '03', '1008'),
    ('PL-9', 1, '2026-03-09 16:45:00', '02', '1006');
INSERT INTO "票据领用清单" ("领用记录编号", "入库单编号", "核销日期", "归还日期") VALUES
    ('PL-1', 'B-IN', NULL, NULL),
    ('PL-2', 'B-BACK', '2025-11-28', '2025-11-28'),
    ('PL-3', 'B-TWICE', '2024-06-28', '2024-06-28'),
    ('PL-4', 'B-TWICE', NULL, NULL),
    ('PL-5', 'B-FP', NULL, NULL),
    ('PL-6', 'B-ZS', NULL, NULL),
    ('PL-7', 'B-G2', NULL, NULL),
    ('PL-8', 'B-OLD', '2023-06-30', '2023-06-30'),
    ('PL-9', 'B-DE', NULL, NULL),
    ('PL-9', 'B-HALF', '2026-04-01', NULL),
    ('PL-9', 'B-HALF2', NULL, '2026-04-01'),
    ('PL-9', 'B-STALE', NULL, NULL);
)sql");
