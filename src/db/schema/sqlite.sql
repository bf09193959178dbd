-- The embedded database. Every table here is declared with the same columns in
-- sqlserver.sql; dates are ISO text, flags 0/1 integers, amounts NUMERIC.

-- Organisation records, kept by the company's other programs.
CREATE TABLE "员工档案" (
    "工号"         TEXT NOT NULL PRIMARY KEY,
    "姓名"         TEXT,
    "帐号密码"     TEXT,
    "离职日期"     DATETIME,
    "员工类别"     TEXT,
    "身份证号码"   TEXT
);

CREATE TABLE "职能部门类别" (
    "部门类别代号" TEXT NOT NULL PRIMARY KEY,
    "部门类别名称" TEXT
);

CREATE TABLE "职能部门new" (
    "职能部门编号"     TEXT NOT NULL PRIMARY KEY,
    "职能部门名称"     TEXT,
    "职能部门类别代号" TEXT,
    "起始日期"         DATETIME,
    "终止日期"         DATETIME,
    "序号"             INTEGER,
    "显示协调位置"     INTEGER,
    "发票领用"         INTEGER,
    "帐号"             TEXT
);

CREATE TABLE "上级部门new" (
    "职能部门编号" TEXT NOT NULL,
    "上级部门编号" TEXT,
    "起始日期"     DATETIME,
    "终止日期"     DATETIME
);
CREATE INDEX "IX_上级部门new_部门" ON "上级部门new" ("职能部门编号");

CREATE TABLE "岗位类别" (
    "岗位类别编号" TEXT NOT NULL PRIMARY KEY,
    "岗位类别名称" TEXT
);

CREATE TABLE "岗位信息new" (
    "岗位代号"     TEXT NOT NULL PRIMARY KEY,
    "岗位名称"     TEXT,
    "职能部门代号" TEXT,
    "岗位类别代号" TEXT,
    "工号"         TEXT,
    "终止日期"     DATETIME
);

CREATE TABLE "岗位员工new" (
    "员工代号" TEXT NOT NULL,
    "岗位代号" TEXT NOT NULL,
    "主要岗位" INTEGER NOT NULL DEFAULT 0,
    "入岗日期" DATETIME,
    "离岗日期" DATETIME
);
CREATE INDEX "IX_岗位员工new_员工" ON "岗位员工new" ("员工代号");
CREATE INDEX "IX_岗位员工new_岗位" ON "岗位员工new" ("岗位代号");

-- Post privileges: which privilege groups a post holds, and the menu items of a group.
CREATE TABLE "岗位权限设置" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "组代号"   TEXT NOT NULL,
    "岗位代号" TEXT NOT NULL,
    "授权"     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "IX_岗位权限设置_岗位" ON "岗位权限设置" ("岗位代号");

CREATE TABLE "GroupPrivilege" (
    "GroupID"  TEXT NOT NULL,
    "FormName" TEXT NOT NULL,
    "Popedom"  INTEGER
);
CREATE INDEX "IX_GroupPrivilege_Group" ON "GroupPrivilege" ("GroupID");
