#pragma once

// Income vouchers 101 to 104 of 江南花园管理处, none uploaded yet, and the interface
// program's host setting.
inline const char *const UploadCompany = R"sql(
INSERT INTO "SystemSetup" ("Code", "Value") VALUES ('财务凭证接口IP', '127.0.0.1');
INSERT INTO "收入凭证" ("ID", "凭证编号", "收款部门编号", "收款方式", "交审日期", "审批同意", "转帐") VALUES
    (101, 'SR-101', '02', '现金', '2026-12-05 10:00:00', 1, 0),
    (102, 'SR-102', '02', '现金', '2026-12-05 11:00:00', 1, 0),
    (103, 'SR-103', '02', '现金', '2026-12-06 09:00:00', 1, 0),
    (104, 'SR-104', '02', '现金', '2026-12-06 10:00:00', 1, 0);
)sql";
