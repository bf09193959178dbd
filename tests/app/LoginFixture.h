#pragma once

#include "Login.h"
#include "RecordingShell.h"
#include "ScriptedPrompt.h"
#include "Session.h"
#include "TestDatabase.h"

#include <QString>

// A small organisation: 1001 with one post, 1002 with two, 1004 who has left with an
// assignment still open, 1005 whose only assignment ended, 1009 whose post's
// category row is missing. Every password is "pw", 1002's is "Pw2".
inline QString loginFixture()
{
    return QStringLiteral(R"sql(
INSERT INTO "职能部门类别" VALUES ('02', '职能部门'), ('03', '物业管理处');
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "职能部门类别代号", "起始日期")
    VALUES ('0101', '财务部', '02', '2015-01-01'), ('02', '江南花园管理处', '03', '2015-01-01');
INSERT INTO "岗位类别" VALUES ('01', '管理岗'), ('02', '专业技术岗');
INSERT INTO "员工档案" ("工号", "姓名", "帐号密码", "离职日期") VALUES
    ('1001', '陈静', 'pw', NULL), ('1002', '王海涛', 'Pw2', NULL), ('1004', '李建国', 'pw', '2025-06-30'),
    ('1005', '赵敏', 'pw', NULL), ('1009', '钱多', 'pw', NULL);
INSERT INTO "岗位信息new" ("岗位代号", "岗位名称", "职能部门代号", "岗位类别代号") VALUES
    ('CW02', '出纳', '0101', '02'), ('CW03', '会计', '0101', '02'), ('JN02', '收费员', '02', '01'),
    ('XX01', '无类别岗', '0101', '99');
INSERT INTO "岗位员工new" ("员工代号", "岗位代号", "主要岗位", "入岗日期", "离岗日期") VALUES
    ('1001', 'CW02', 1, '2019-03-01', NULL),
    ('1002', 'CW03', 1, '2016-08-15', NULL), ('1002', 'JN02', 0, '2020-01-01', NULL),
    ('1004', 'JN02', 1, '2016-07-01', NULL),
    ('1005', 'CW03', 1, '2020-04-01', '2024-12-31'),
    ('1009', 'XX01', 1, '2020-04-01', NULL);
)sql");
}

// A login on the fixture, whose settings name the test database; it counts how often
// the settings are read.
struct LoginRig {
    TestDatabase t{loginFixture()};
    ScriptedPrompt prompt;
    RecordingShell shell;
    Session session{prompt, shell};
    AppSettings settings;
    int settingsReads = 0;
    Login login{session, [this] {
        ++settingsReads;
        return settings;
    }};
    LoginRig()
    {
        settings.connection = t.target();
        settings.companyName = QStringLiteral("滨江物业总公司");
    }
};
