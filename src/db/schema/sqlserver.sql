-- The tables this program reads and writes on the company's SQL Server database, with
-- the same columns as sqlite.sql. The program never runs this file: it documents what
-- it relies on and lets an administrator create a test database.
--
-- It is the T-SQL of SQL Server 2000, which the company's database may still run on
-- (a test checks it as it checks the program's statements). A later server may add:
-- a VARBINARY of unlimited length for the IMAGE columns (2005 and later; the program
-- reads and writes them as bytes either way), and a filtered unique index on 报销单表.凭证编号 (2008
-- and later, see there).

-- Organisation records, kept by the company's other programs.
CREATE TABLE "员工档案" (
    "工号"         NVARCHAR(20) NOT NULL PRIMARY KEY,
    "姓名"         NVARCHAR(50) NULL,
    "帐号密码"     NVARCHAR(50) NULL,
    "离职日期"     DATETIME NULL,
    "员工类别"     NVARCHAR(50) NULL,
    "身份证号码"   NVARCHAR(30) NULL
);

CREATE TABLE "职能部门类别" (
    "部门类别代号" NVARCHAR(20) NOT NULL PRIMARY KEY,
    "部门类别名称" NVARCHAR(50) NULL
);

CREATE TABLE "职能部门new" (
    "职能部门编号"     NVARCHAR(20) NOT NULL PRIMARY KEY,
    "职能部门名称"     NVARCHAR(100) NULL,
    "职能部门类别代号" NVARCHAR(20) NULL,
    "起始日期"         DATETIME NULL,
    "终止日期"         DATETIME NULL,
    "序号"             INT NULL,
    "显示协调位置"     INT NULL,
    "发票领用"         BIT NULL,
    "帐号"             NVARCHAR(50) NULL
);

CREATE TABLE "上级部门new" (
    "职能部门编号" NVARCHAR(20) NOT NULL,
    "上级部门编号" NVARCHAR(20) NULL,
    "起始日期"     DATETIME NULL,
    "终止日期"     DATETIME NULL
);
CREATE INDEX "IX_上级部门new_部门" ON "上级部门new" ("职能部门编号");

CREATE TABLE "岗位类别" (
    "岗位类别编号" NVARCHAR(20) NOT NULL PRIMARY KEY,
    "岗位类别名称" NVARCHAR(50) NULL
);

CREATE TABLE "岗位信息new" (
    "岗位代号"     NVARCHAR(20) NOT NULL PRIMARY KEY,
    "岗位名称"     NVARCHAR(50) NULL,
    "职能部门代号" NVARCHAR(20) NULL,
    "岗位类别代号" NVARCHAR(20) NULL,
    "工号"         NVARCHAR(20) NULL,
    "终止日期"     DATETIME NULL
);

CREATE TABLE "岗位员工new" (
    "员工代号" NVARCHAR(20) NOT NULL,
    "岗位代号" NVARCHAR(20) NOT NULL,
    "主要岗位" BIT NOT NULL DEFAULT 0,
    "入岗日期" DATETIME NULL,
    "离岗日期" DATETIME NULL
);
CREATE INDEX "IX_岗位员工new_员工" ON "岗位员工new" ("员工代号");
CREATE INDEX "IX_岗位员工new_岗位" ON "岗位员工new" ("岗位代号");

-- Post privileges: which privilege groups a post holds, and the menu items of a group.
CREATE TABLE "岗位权限设置" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "组代号"   NVARCHAR(20) NOT NULL,
    "岗位代号" NVARCHAR(20) NOT NULL,
    "授权"     BIT NOT NULL DEFAULT 0
);
CREATE INDEX "IX_岗位权限设置_岗位" ON "岗位权限设置" ("岗位代号");

CREATE TABLE "GroupPrivilege" (
    "GroupID"  NVARCHAR(20) NOT NULL,
    "FormName" NVARCHAR(50) NOT NULL,
    "Popedom"  INT NULL
);
CREATE INDEX "IX_GroupPrivilege_Group" ON "GroupPrivilege" ("GroupID");

-- Receipt types: the standard types, and the custom formats kept as receipts.
CREATE TABLE "票据类型" (
    "票据类型代号" NVARCHAR(20) NOT NULL PRIMARY KEY,
    "票据类型"     NVARCHAR(50) NULL,
    "类别"         NVARCHAR(20) NULL,
    "无票据编号"   BIT NOT NULL DEFAULT 0,
    "税控"         BIT NOT NULL DEFAULT 0,
    "定额"         BIT NOT NULL DEFAULT 0,
    "面值"         MONEY NULL,
    "份数"         INT NULL,
    "品名"         BIT NOT NULL DEFAULT 0,
    "规格"         BIT NOT NULL DEFAULT 0,
    "项目"         BIT NOT NULL DEFAULT 0,
    "摘要"         BIT NOT NULL DEFAULT 0,
    "单位"         BIT NOT NULL DEFAULT 0,
    "数量"         BIT NOT NULL DEFAULT 0,
    "单价"         BIT NOT NULL DEFAULT 0,
    "金额"         BIT NOT NULL DEFAULT 0
);

CREATE TABLE "票据自定义格式" (
    "编号字"   NVARCHAR(20) NOT NULL,
    "格式名称" NVARCHAR(50) NULL,
    "份数"     INT NULL,
    "票据管理" INT NULL
);

-- Receipt manager groups, their member posts, and the departments and receipt types
-- each group manages. The unique indexes on a group's name and a machine's number
-- compare under the database's collation (the usual Chinese_PRC_CI_AS: without case,
-- trailing blanks ignored), as the program's checks do.
CREATE TABLE "票据管理人组" (
    "管理人ID" INT IDENTITY(1,1) PRIMARY KEY,
    "名称"     NVARCHAR(50) NOT NULL
);
CREATE UNIQUE INDEX "UX_票据管理人组_名称" ON "票据管理人组" ("名称");

CREATE TABLE "票据管理人员" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "管理人ID" INT NOT NULL,
    "部门"     NVARCHAR(150) NULL,
    "岗位"     NVARCHAR(20) NULL,
    "姓名"     NVARCHAR(50) NULL,
    "开始日期" DATETIME NULL,
    "结束日期" DATETIME NULL,
    "入库"     BIT NOT NULL DEFAULT 0,
    "领用"     BIT NOT NULL DEFAULT 0,
    "核销"     BIT NOT NULL DEFAULT 0,
    "凭证审核" BIT NOT NULL DEFAULT 0
);
CREATE INDEX "IX_票据管理人员_组" ON "票据管理人员" ("管理人ID");
CREATE INDEX "IX_票据管理人员_岗位" ON "票据管理人员" ("岗位");

CREATE TABLE "票据管理人管理部门" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "管理人ID" INT NOT NULL,
    "部门"     NVARCHAR(20) NULL
);
CREATE INDEX "IX_票据管理人管理部门_组" ON "票据管理人管理部门" ("管理人ID");

CREATE TABLE "票据管理人票据类型" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "管理人ID"     INT NOT NULL,
    "票据类型代号" NVARCHAR(20) NULL
);
CREATE INDEX "IX_票据管理人票据类型_组" ON "票据管理人票据类型" ("管理人ID");

-- Tax-control machines: the department that uses each, the receipt type it prints and
-- the days from which it is in use and stopped.
CREATE TABLE "票据税控机" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "税控机编号"   NVARCHAR(50) NOT NULL,
    "对应票据类型" NVARCHAR(20) NULL,
    "使用单位"     NVARCHAR(20) NULL,
    "税控码"       NVARCHAR(50) NULL,
    "税务登记号"   NVARCHAR(50) NULL,
    "开户银行"     NVARCHAR(100) NULL,
    "银行帐号"     NVARCHAR(50) NULL,
    "启用日期"     DATETIME NULL,
    "终止日期"     DATETIME NULL,
    "软件名称"     NVARCHAR(100) NULL,
    "启动后名称"   NVARCHAR(100) NULL
);
CREATE UNIQUE INDEX "UX_票据税控机_编号" ON "票据税控机" ("税控机编号");

-- The departments that share a receiving department's receipt books.
CREATE TABLE "票据共用设置" (
    "领用部门编号" NVARCHAR(20) NOT NULL,
    "共用部门编号" NVARCHAR(20) NOT NULL
);
CREATE UNIQUE INDEX "UX_票据共用设置_部门" ON "票据共用设置" ("领用部门编号", "共用部门编号");

-- Receipt books, their receipts, issue records and issue lines. The unique indexes are
-- a second guard: the writers check book and record numbers under their write lock.
CREATE TABLE "票据入库单" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "入库单编号"   NVARCHAR(50) NOT NULL,
    "流水号"       INT NULL,
    "管理人ID"     INT NOT NULL,
    "票据类型编号" NVARCHAR(20) NOT NULL,
    "份数"         INT NOT NULL DEFAULT 0,
    "起始编号"     NVARCHAR(30) NOT NULL,
    "终止编号"     NVARCHAR(30) NOT NULL,
    "入库时间"     DATETIME NOT NULL,
    "状态"         NVARCHAR(10) NOT NULL,
    "税控机编号"   NVARCHAR(50) NULL,
    "税控"         BIT NOT NULL DEFAULT 0,
    "备注"         NVARCHAR(200) NULL,
    "使用"         BIT NOT NULL DEFAULT 0,
    "税务注销日期" DATETIME NULL
);
CREATE UNIQUE INDEX "UX_票据入库单_编号" ON "票据入库单" ("入库单编号");
CREATE INDEX "IX_票据入库单_组类型状态" ON "票据入库单" ("管理人ID", "票据类型编号", "状态");
CREATE INDEX "IX_票据入库单_流水号" ON "票据入库单" ("流水号");
CREATE INDEX "IX_票据入库单_税控机" ON "票据入库单" ("税控机编号");

CREATE TABLE "票据" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "入库单编号"   NVARCHAR(50) NOT NULL,
    "票据编号"     NVARCHAR(30) NOT NULL,
    "金额"         MONEY NULL,
    "开票日期"     DATETIME NULL,
    "开票部门编号" NVARCHAR(20) NULL,
    "开票人"       NVARCHAR(50) NULL,
    "付款人"       NVARCHAR(100) NULL,
    "收款人"       NVARCHAR(50) NULL,
    "收款日期"     DATETIME NULL,
    "预开"         BIT NOT NULL DEFAULT 0,
    "收款凭证编号" NVARCHAR(50) NULL,
    "退票日期"     DATETIME NULL,
    "退票凭证编号" NVARCHAR(50) NULL,
    "内换日期"     DATETIME NULL,
    "内换凭证编号" NVARCHAR(50) NULL,
    "税额凭证编号" NVARCHAR(50) NULL,
    "作废日期"     DATETIME NULL,
    "作废原因"     NVARCHAR(100) NULL,
    "核销日期"     DATETIME NULL,
    "核销人"       NVARCHAR(20) NULL
);
CREATE UNIQUE INDEX "UX_票据_本号" ON "票据" ("入库单编号", "票据编号");
CREATE INDEX "IX_票据_编号" ON "票据" ("票据编号");
CREATE INDEX "IX_票据_收款凭证" ON "票据" ("收款凭证编号");
CREATE INDEX "IX_票据_退票凭证" ON "票据" ("退票凭证编号");
CREATE INDEX "IX_票据_内换凭证" ON "票据" ("内换凭证编号");
CREATE INDEX "IX_票据_税额凭证" ON "票据" ("税额凭证编号");

-- Invoicing lines of receipts and the income vouchers receipts are booked to, kept by
-- the company's other programs.
CREATE TABLE "票据开票数据" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "入库单编号" NVARCHAR(50) NULL,
    "票据编号"   NVARCHAR(30) NULL,
    "品名"       NVARCHAR(100) NULL,
    "规格"       NVARCHAR(50) NULL,
    "项目"       NVARCHAR(100) NULL,
    "摘要"       NVARCHAR(1000) NULL,
    "单位"       NVARCHAR(20) NULL,
    "数量"       FLOAT NULL,
    "单价"       MONEY NULL,
    "金额"       MONEY NULL,
    "税额"       MONEY NULL,
    "科目代号"   NVARCHAR(30) NULL
);
CREATE INDEX "IX_票据开票数据_票据" ON "票据开票数据" ("入库单编号", "票据编号");

CREATE TABLE "收入凭证" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "凭证编号"     NVARCHAR(50) NULL,
    "凭证日期"     DATETIME NULL,
    "收款部门编号" NVARCHAR(20) NULL,
    "收款方式"     NVARCHAR(50) NULL,
    "摘要"         NVARCHAR(500) NULL,
    "金额"         MONEY NULL,
    "制单人"       NVARCHAR(50) NULL,
    "交审日期"     DATETIME NULL,
    "审批日期"     DATETIME NULL,
    "审批同意"     BIT NULL,
    "转帐"         BIT NULL,
    "预算转账"     BIT NOT NULL DEFAULT 0,
    "作废日期"     DATETIME NULL,
    "上传日期"     DATETIME NULL,
    "上传人"       NVARCHAR(20) NULL,
    "用友对应科目" NVARCHAR(50) NULL
);
CREATE INDEX "IX_收入凭证_编号" ON "收入凭证" ("凭证编号");
CREATE INDEX "IX_收入凭证_部门审批" ON "收入凭证" ("收款部门编号", "审批日期", "交审日期");
CREATE INDEX "IX_收入凭证_部门交审" ON "收入凭证" ("收款部门编号", "交审日期");

CREATE TABLE "收入凭证明细" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "凭证ID"   INT NOT NULL,
    "摘要"     NVARCHAR(500) NULL,
    "科目代号" NVARCHAR(30) NULL,
    "科目名称" NVARCHAR(100) NULL,
    "借方金额" MONEY NULL,
    "贷方金额" MONEY NULL
);
CREATE INDEX "IX_收入凭证明细_凭证" ON "收入凭证明细" ("凭证ID");

CREATE TABLE "收入凭证附件清单" (
    "ID"         INT NOT NULL DEFAULT 0,
    "凭证ID"     INT NOT NULL,
    "票据本编号" NVARCHAR(50) NULL,
    "票据编号"   NVARCHAR(60) NULL,
    "付款人"     NVARCHAR(100) NULL,
    "开票日期"   DATETIME NULL,
    "开票人"     NVARCHAR(50) NULL,
    "收款人"     NVARCHAR(50) NULL,
    "收款日期"   DATETIME NULL,
    "金额"       MONEY NULL,
    "税额"       MONEY NULL
);
CREATE INDEX "IX_收入凭证附件清单_凭证" ON "收入凭证附件清单" ("凭证ID");

-- This program's own table (the company's programs know nothing of it): the income
-- vouchers an upload to the interface program holds, from before its first message
-- until it ends, one row a voucher with the upload's own mark and the moment (the
-- database's clock, UTC) until which it is held. The running upload moves that moment
-- on; a row past it is held by no running upload, and the next upload takes it over.
CREATE TABLE "凭证上传占用" (
    "凭证ID"   INT NOT NULL PRIMARY KEY,
    "占用标记" NVARCHAR(40) NOT NULL,
    "占用至"   DATETIME NOT NULL
);
CREATE INDEX "IX_凭证上传占用_标记" ON "凭证上传占用" ("占用标记");

CREATE TABLE "票据领用记录" (
    "票据领用记录编号" NVARCHAR(50) NOT NULL,
    "流水号"           INT NOT NULL DEFAULT 0,
    "管理人ID"         INT NULL,
    "领用日期"         DATETIME NOT NULL,
    "领用部门代号"     NVARCHAR(20) NULL,
    "领用人代号"       NVARCHAR(20) NULL,
    "领用数量"         INT NULL,
    "领用票面金额合计" MONEY NULL,
    "领用时核销"       BIT NULL
);
CREATE UNIQUE INDEX "UX_票据领用记录_编号" ON "票据领用记录" ("票据领用记录编号");
CREATE INDEX "IX_票据领用记录_流水号" ON "票据领用记录" ("流水号");
CREATE INDEX "IX_票据领用记录_组日期" ON "票据领用记录" ("管理人ID", "领用日期");
CREATE INDEX "IX_票据领用记录_部门" ON "票据领用记录" ("领用部门代号");

CREATE TABLE "票据领用清单" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "领用记录编号" NVARCHAR(50) NOT NULL,
    "入库单编号"   NVARCHAR(50) NOT NULL,
    "领用份数"     INT NULL,
    "起始编号"     NVARCHAR(30) NULL,
    "金额"         MONEY NULL,
    "开票份数"     INT NULL,
    "作废份数"     INT NULL,
    "未用份数"     INT NULL,
    "核销日期"     DATETIME NULL,
    "归还日期"     DATETIME NULL
);
CREATE INDEX "IX_票据领用清单_记录" ON "票据领用清单" ("领用记录编号");
CREATE INDEX "IX_票据领用清单_本" ON "票据领用清单" ("入库单编号");

CREATE TABLE "票据核销记录" (
    "核销记录编号" NVARCHAR(50) NOT NULL,
    "字"           NVARCHAR(20) NULL,
    "流水号"       INT NULL,
    "管理人ID"     INT NULL,
    "核销部门代号" NVARCHAR(20) NULL,
    "核销日期"     DATETIME NULL,
    "核销人"       NVARCHAR(20) NULL,
    "核销数量"     INT NULL,
    "已开数量"     INT NULL,
    "作废数量"     INT NULL,
    "未用数"       INT NULL,
    "预开数量"     INT NULL,
    "开票金额"     MONEY NULL,
    "预开金额"     MONEY NULL,
    "空白作废"     BIT NULL,
    "预开作废"     BIT NULL,
    "核销说明"     NVARCHAR(100) NULL
);
CREATE UNIQUE INDEX "UX_票据核销记录_编号" ON "票据核销记录" ("核销记录编号");
CREATE INDEX "IX_票据核销记录_字" ON "票据核销记录" ("字", "流水号");
CREATE INDEX "IX_票据核销记录_日期" ON "票据核销记录" ("核销日期");

CREATE TABLE "票据核销" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "核销记录编号" NVARCHAR(50) NOT NULL,
    "入库单编号"   NVARCHAR(50) NOT NULL,
    "核销份数"     INT NULL,
    "开票份数"     INT NULL,
    "作废份数"     INT NULL,
    "未用份数"     INT NULL,
    "开票金额合计" MONEY NULL,
    "预开份数"     INT NULL,
    "预开金额合计" MONEY NULL
);
CREATE INDEX "IX_票据核销_记录" ON "票据核销" ("核销记录编号");
CREATE INDEX "IX_票据核销_本" ON "票据核销" ("入库单编号");

CREATE TABLE "票据税务注销记录" (
    "注销记录编号" NVARCHAR(50) NOT NULL,
    "字"           NVARCHAR(20) NULL,
    "流水号"       INT NULL,
    "注销日期"     DATETIME NULL,
    "注销数量"     INT NULL,
    "注销人"       NVARCHAR(20) NULL,
    "注销说明"     NVARCHAR(100) NULL,
    "CzyDH"        NVARCHAR(20) NULL,
    "updatedate"   DATETIME NULL
);
CREATE UNIQUE INDEX "UX_票据税务注销记录_编号" ON "票据税务注销记录" ("注销记录编号");
CREATE INDEX "IX_票据税务注销记录_字" ON "票据税务注销记录" ("字", "流水号");
CREATE INDEX "IX_票据税务注销记录_日期" ON "票据税务注销记录" ("注销日期");

CREATE TABLE "票据税务注销清单" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "注销记录编号" NVARCHAR(50) NOT NULL,
    "入库单编号"   NVARCHAR(50) NOT NULL,
    "注销份数"     INT NULL
);
CREATE INDEX "IX_票据税务注销清单_记录" ON "票据税务注销清单" ("注销记录编号");

-- Reimbursement forms, created, filled and approved by the company's other programs;
-- this program numbers their vouchers, pays them and returns them to the submitter.
CREATE TABLE "报销单表" (
    "报销单ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "报销单编号"       NVARCHAR(50) NULL,
    "报销单类型"       NVARCHAR(50) NULL,
    "部门类别编号"     NVARCHAR(20) NULL,
    "部门代号"         NVARCHAR(20) NULL,
    "流水号"           INT NULL,
    "报销费用类别"     NVARCHAR(50) NULL,
    "报销类型"         NVARCHAR(50) NULL,
    "报销人"           NVARCHAR(50) NULL,
    "制单人"           NVARCHAR(50) NULL,
    "报销日期"         DATETIME NULL,
    "报批日期"         DATETIME NULL,
    "审批日期"         DATETIME NULL,
    "审批通过"         INT NULL,
    "付款方式"         NVARCHAR(50) NULL,
    "发卡银行"         NVARCHAR(100) NULL,
    "银行卡种类"       NVARCHAR(50) NULL,
    "银行卡号"         NVARCHAR(50) NULL,
    "对方单位名称"     NVARCHAR(200) NULL,
    "对方帐号"         NVARCHAR(50) NULL,
    "对方银行"         NVARCHAR(100) NULL,
    "金额"             MONEY NULL,
    "出纳退回"         INT NULL,
    "出纳退回原因"     NVARCHAR(500) NULL,
    "出纳"             NVARCHAR(50) NULL,
    "出纳退回日期"     DATETIME NULL,
    "凭证编号"         NVARCHAR(50) NULL,
    "凭证流水号"       INT NULL,
    "凭证打印日期"     DATETIME NULL,
    "报销支付单编号"   NVARCHAR(50) NULL,
    "财务支付确认日期" DATETIME NULL,
    "作废日期"         DATETIME NULL,
    "上传日期"         DATETIME NULL,
    "上传人"           NVARCHAR(20) NULL
);
CREATE INDEX "IX_报销单表_待付" ON "报销单表" ("付款方式", "财务支付确认日期", "报销日期");
CREATE INDEX "IX_报销单表_部门" ON "报销单表" ("部门代号", "付款方式");
CREATE INDEX "IX_报销单表_编号" ON "报销单表" ("报销单编号");
CREATE INDEX "IX_报销单表_支付单" ON "报销单表" ("报销支付单编号");
-- The voucher numbering reads the greatest 凭证流水号 and whether a 凭证编号 is taken
-- under UPDLOCK, HOLDLOCK: without these indexes each read scans the whole table and
-- holds its range locks on every form until the numbering commits. A voucher number
-- names one form, which the numbering's lock guards, as on the company's database: a
-- unique index would have to leave out the forms not numbered yet (NULL or ''), and
-- SQL Server 2000 has no filtered index. SQL Server 2008 and later could add
--   CREATE UNIQUE INDEX "UX_报销单表_凭证编号" ON "报销单表" ("凭证编号")
--       WHERE "凭证编号" IS NOT NULL AND "凭证编号" <> '';
-- but then every write to this table, by any program, fails (Msg 1934) unless its
-- session has ANSI_NULLS, QUOTED_IDENTIFIER and the other SET options such an index needs.
CREATE INDEX "IX_报销单表_凭证流水号" ON "报销单表" ("凭证流水号");
CREATE INDEX "IX_报销单表_凭证编号" ON "报销单表" ("凭证编号");

CREATE TABLE "报销单明细" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "报销单ID" INT NOT NULL,
    "科目代号" NVARCHAR(20) NULL,
    "摘要"     NVARCHAR(200) NULL,
    "金额"     MONEY NULL,
    "税额"     MONEY NULL
);
CREATE INDEX "IX_报销单明细_单" ON "报销单明细" ("报销单ID", "ID");

CREATE TABLE "财务科目" (
    "科目代号" NVARCHAR(20) NOT NULL PRIMARY KEY,
    "科目名称" NVARCHAR(100) NULL
);

CREATE TABLE "报销支付确认单" (
    "ID"             INT IDENTITY(1,1) PRIMARY KEY,
    "报销支付单编号" NVARCHAR(50) NOT NULL,
    "流水号"         INT NULL,
    "支付日期"       DATETIME NULL,
    "确认人"         NVARCHAR(50) NULL,
    "支付方式"       NVARCHAR(20) NULL,
    "金额"           MONEY NULL
);
CREATE UNIQUE INDEX "UX_报销支付确认单_编号" ON "报销支付确认单" ("报销支付单编号");
CREATE INDEX "IX_报销支付确认单_方式" ON "报销支付确认单" ("支付方式", "支付日期");

CREATE TABLE "报销支付确认清单" (
    "ID"             INT IDENTITY(1,1) PRIMARY KEY,
    "报销支付单编号" NVARCHAR(50) NOT NULL,
    "凭证编号"       NVARCHAR(50) NULL,
    "银行"           NVARCHAR(100) NULL,
    "卡号"           NVARCHAR(50) NULL,
    "姓名"           NVARCHAR(50) NULL,
    "单位"           NVARCHAR(200) NULL,
    "支票号码"       NVARCHAR(50) NULL,
    "用途"           NVARCHAR(200) NULL,
    "金额"           MONEY NULL
);
CREATE INDEX "IX_报销支付确认清单_单" ON "报销支付确认清单" ("报销支付单编号");
CREATE INDEX "IX_报销支付确认清单_凭证" ON "报销支付确认清单" ("凭证编号");

CREATE TABLE "合同付款记录" (
    "ID"             INT IDENTITY(1,1) PRIMARY KEY,
    "合同编号"       NVARCHAR(50) NULL,
    "凭证编号"       NVARCHAR(50) NULL,
    "付款金额"       MONEY NULL,
    "支付确认单编号" NVARCHAR(50) NULL
);
CREATE INDEX "IX_合同付款记录_凭证" ON "合同付款记录" ("凭证编号");

CREATE TABLE "分摊单表" (
    "分摊单编号" NVARCHAR(50) NOT NULL PRIMARY KEY,
    "报销单ID"   INT NULL
);
CREATE INDEX "IX_分摊单表_报销单" ON "分摊单表" ("报销单ID");

CREATE TABLE "分摊单明细表" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "分摊单编号" NVARCHAR(50) NOT NULL,
    "报销单编号" NVARCHAR(50) NULL
);
CREATE INDEX "IX_分摊单明细表_单" ON "分摊单明细表" ("分摊单编号");

CREATE TABLE "报销附件" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "报销单明细ID" INT NULL,
    "附件类型"     NVARCHAR(50) NULL,
    "项目"         NVARCHAR(100) NULL,
    "品名"         NVARCHAR(100) NULL,
    "型号"         NVARCHAR(100) NULL,
    "数量"         DECIMAL(18, 4) NULL,
    "单价"         MONEY NULL,
    "出票单位"     NVARCHAR(100) NULL,
    "签报号"       NVARCHAR(50) NULL,
    "金额"         MONEY NULL,
    "附件数量"     INT NULL,
    "票据编号"     NVARCHAR(50) NULL,
    "合同编号"     NVARCHAR(50) NULL,
    "备注"         NVARCHAR(500) NULL,
    "采购单编号"   NVARCHAR(50) NULL,
    "采购清单ID"   INT NULL,
    "CzyDH"        NVARCHAR(20) NULL,
    "updatedate"   DATETIME NULL
);
CREATE INDEX "IX_报销附件_明细" ON "报销附件" ("报销单明细ID");

CREATE TABLE "报销附件图片" (
    "ID"     INT IDENTITY(1,1) PRIMARY KEY,
    "附件ID" INT NOT NULL,
    "后缀"   NVARCHAR(20) NULL,
    "J图片"  IMAGE NULL,
    "J图标"  IMAGE NULL
);
CREATE INDEX "IX_报销附件图片_附件" ON "报销附件图片" ("附件ID");
CREATE TABLE "凭证自定义格式" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "格式代号" NVARCHAR(20) NULL,
    "格式名称" NVARCHAR(50) NULL,
    "高"       REAL NULL,
    "宽"       REAL NULL
);

CREATE TABLE "凭证自定义格式线" (
    "ID"     INT IDENTITY(1,1) PRIMARY KEY,
    "格式ID" INT NULL,
    "X1"     REAL NULL,
    "Y1"     REAL NULL,
    "X2"     REAL NULL,
    "Y2"     REAL NULL,
    "W"      INT NULL
);
CREATE INDEX "IX_凭证自定义格式线_格式" ON "凭证自定义格式线" ("格式ID");

CREATE TABLE "凭证自定义格式文字" (
    "ID"     INT IDENTITY(1,1) PRIMARY KEY,
    "格式ID" INT NULL,
    "内容"   NVARCHAR(200) NULL,
    "L"      REAL NULL,
    "T"      REAL NULL,
    "字体"   NVARCHAR(50) NULL,
    "字号"   REAL NULL,
    "粗体"   BIT NULL
);
CREATE INDEX "IX_凭证自定义格式文字_格式" ON "凭证自定义格式文字" ("格式ID");

CREATE TABLE "凭证自定义格式内容" (
    "ID"     INT IDENTITY(1,1) PRIMARY KEY,
    "格式ID" INT NULL,
    "内容"   NVARCHAR(50) NULL,
    "L"      REAL NULL,
    "T"      REAL NULL,
    "W"      REAL NULL,
    "行"     INT NULL,
    "字体"   NVARCHAR(50) NULL,
    "字号"   REAL NULL,
    "粗体"   BIT NULL
);
CREATE INDEX "IX_凭证自定义格式内容_格式" ON "凭证自定义格式内容" ("格式ID");

-- Bonus sheets and their employee lines, written and approved by the company's other
-- programs; finance sets only 财务发放日期 when it pays a sheet.
CREATE TABLE "工资项目" (
    "项目编号" NVARCHAR(50) NOT NULL PRIMARY KEY,
    "项目名称" NVARCHAR(100) NULL
);

CREATE TABLE "奖金单" (
    "编号"         NVARCHAR(50) NOT NULL PRIMARY KEY,
    "标题"         NVARCHAR(200) NULL,
    "制单部门"     NVARCHAR(50) NULL,
    "日期"         DATETIME NULL,
    "总金额"       MONEY NULL,
    "总人数"       INT NULL,
    "奖金项目"     NVARCHAR(50) NULL,
    "计税方式"     NVARCHAR(50) NULL,
    "额度"         MONEY NULL,
    "基数"         MONEY NULL,
    "预算"         BIT NULL,
    "所在部门预算" BIT NULL,
    "预算部门"     NVARCHAR(50) NULL,
    "预算科目"     NVARCHAR(50) NULL,
    "审批日期"     DATETIME NULL,
    "同意"         BIT NULL,
    "退回"         BIT NULL,
    "财务发放日期" DATETIME NULL
);

CREATE TABLE "奖金单详细" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "奖金单编号" NVARCHAR(50) NULL,
    "员工编号"   NVARCHAR(50) NULL,
    "姓名"       NVARCHAR(50) NULL,
    "岗位编号"   NVARCHAR(50) NULL,
    "岗位名称"   NVARCHAR(100) NULL,
    "部门编号"   NVARCHAR(50) NULL,
    "部门名称"   NVARCHAR(100) NULL,
    "金额"       MONEY NULL
);
CREATE INDEX "IX_奖金单详细_单" ON "奖金单详细" ("奖金单编号", "员工编号");

-- Bonus payment issues: one row a confirmation, numbered JF-year-serial, the serial
-- running on across years.
CREATE TABLE "奖金出纳记录" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "发放编号" NVARCHAR(50) NOT NULL,
    "流水号"   INT NULL,
    "发放日期" DATETIME NULL,
    "经办人"   NVARCHAR(50) NULL,
    "支付方式" NVARCHAR(20) NULL
);
CREATE UNIQUE INDEX "UX_奖金出纳记录_编号" ON "奖金出纳记录" ("发放编号");
CREATE INDEX "IX_奖金出纳记录_日期" ON "奖金出纳记录" ("发放日期");
CREATE INDEX "IX_奖金出纳记录_流水号" ON "奖金出纳记录" ("流水号");

CREATE TABLE "奖金出纳记录详细" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "发放编号"   NVARCHAR(50) NULL,
    "奖金单编号" NVARCHAR(50) NULL
);
CREATE INDEX "IX_奖金出纳记录详细_编号" ON "奖金出纳记录详细" ("发放编号");

CREATE TABLE "奖金出纳记录清单" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "发放编号" NVARCHAR(50) NULL,
    "员工编号" NVARCHAR(50) NULL,
    "姓名"     NVARCHAR(50) NULL,
    "金额"     MONEY NULL,
    "银行"     NVARCHAR(100) NULL,
    "卡号"     NVARCHAR(50) NULL
);
CREATE INDEX "IX_奖金出纳记录清单_编号" ON "奖金出纳记录清单" ("发放编号");

-- The employees' stored bank cards, proposed when they are paid a bonus.
CREATE TABLE "银行卡设置" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "员工编号" NVARCHAR(50) NULL,
    "银行"     NVARCHAR(100) NULL,
    "卡号"     NVARCHAR(50) NULL
);
CREATE INDEX "IX_银行卡设置_员工" ON "银行卡设置" ("员工编号", "ID");
-- Closings of departments' books: one row per department and closing date.
CREATE TABLE "封帐" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "职能部门代号" NVARCHAR(20) NULL,
    "封帐年月"   NVARCHAR(6) NULL,
    "封帐日期"   DATETIME NULL,
    "封帐人"     NVARCHAR(20) NULL
);
CREATE UNIQUE INDEX "UX_封帐_部门日期" ON "封帐" ("职能部门代号", "封帐日期");
CREATE TABLE "专项审核权限表" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "类型"     NVARCHAR(50) NULL,
    "部门代号" NVARCHAR(50) NULL,
    "岗位代号" NVARCHAR(50) NULL
);
CREATE INDEX "IX_专项审核权限表_岗位" ON "专项审核权限表" ("类型", "部门代号", "岗位代号");

CREATE TABLE "工资单类型" (
    "类型编号" NVARCHAR(20) NOT NULL PRIMARY KEY,
    "类型名称" NVARCHAR(50) NULL
);

CREATE TABLE "工资单" (
    "工资单编号"     NVARCHAR(50) NOT NULL PRIMARY KEY,
    "工资单类别编号" NVARCHAR(20) NULL,
    "年月"           NVARCHAR(20) NULL,
    "金额"           MONEY NULL,
    "实发金额"       MONEY NULL,
    "发放日期"       NVARCHAR(20) NULL,
    "已报税"         BIT NULL,
    "代缴所得税"     MONEY NULL,
    "审批通过"       BIT NULL,
    "审批日期"       DATETIME NULL,
    "提交财务日期"   DATETIME NULL,
    "财务处理"       BIT NOT NULL DEFAULT 0,
    "财务处理日期"   DATETIME NULL,
    "支付表编号"     NVARCHAR(50) NULL
);
CREATE INDEX "IX_工资单_财务处理" ON "工资单" ("财务处理", "审批通过");

CREATE TABLE "工资单明细" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "工资单编号" NVARCHAR(50) NOT NULL,
    "员工编号"   NVARCHAR(50) NULL,
    "应发金额"   MONEY NULL,
    "实发金额"   MONEY NULL,
    "入卡金额"   MONEY NULL,
    "卡号"       NVARCHAR(50) NULL,
    "全部入卡"   BIT NULL
);
CREATE INDEX "IX_工资单明细_单" ON "工资单明细" ("工资单编号", "员工编号");

CREATE TABLE "工资支付表" (
    "ID"       INT IDENTITY(1,1) PRIMARY KEY,
    "编号"     NVARCHAR(20) NOT NULL,
    "流水号"   INT NULL,
    "生成日期" DATETIME NULL,
    "支付日期" DATETIME NULL,
    "总金额"   MONEY NULL,
    "支付人"   NVARCHAR(50) NULL
);
CREATE UNIQUE INDEX "UX_工资支付表_编号" ON "工资支付表" ("编号");
CREATE INDEX "IX_工资支付表_生成日期" ON "工资支付表" ("生成日期");
CREATE INDEX "IX_工资支付表_流水号" ON "工资支付表" ("流水号");

CREATE TABLE "工资支付入卡表" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "支付表编号" NVARCHAR(20) NOT NULL,
    "员工编号"   NVARCHAR(50) NULL,
    "姓名"       NVARCHAR(50) NULL,
    "卡号"       NVARCHAR(50) NULL,
    "入卡金额"   MONEY NULL
);
CREATE INDEX "IX_工资支付入卡表_支付表" ON "工资支付入卡表" ("支付表编号");

CREATE TABLE "工资支付现金表" (
    "ID"         INT IDENTITY(1,1) PRIMARY KEY,
    "支付表编号" NVARCHAR(20) NOT NULL,
    "员工编号"   NVARCHAR(50) NULL,
    "姓名"       NVARCHAR(50) NULL,
    "金额"       MONEY NULL
);
CREATE INDEX "IX_工资支付现金表_支付表" ON "工资支付现金表" ("支付表编号");

CREATE TABLE "SystemSetup" (
    "Code"  NVARCHAR(50) NOT NULL PRIMARY KEY,
    "Value" NVARCHAR(255) NULL
);

CREATE TABLE "财务部门第三方软件对照表" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "MIS部门代号"  NVARCHAR(50) NULL,
    "对应部门代号" NVARCHAR(50) NULL,
    "对应部门名称" NVARCHAR(100) NULL,
    "对应公司代码" NVARCHAR(50) NULL,
    "对应公司"     NVARCHAR(100) NULL
);
CREATE INDEX "IX_财务部门第三方软件对照表_部门" ON "财务部门第三方软件对照表" ("MIS部门代号");

CREATE TABLE "财务部门对应第三方收款类型" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "收款方式"     NVARCHAR(50) NULL,
    "对应凭证类型" NVARCHAR(50) NULL,
    "借方科目"     NVARCHAR(50) NULL
);
CREATE INDEX "IX_财务部门对应第三方收款类型_方式" ON "财务部门对应第三方收款类型" ("收款方式");

CREATE TABLE "设置管理处" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "对应部门代号" NVARCHAR(50) NULL,
    "gyd_dh"       NVARCHAR(50) NULL
);
CREATE INDEX "IX_设置管理处_部门" ON "设置管理处" ("对应部门代号");

CREATE TABLE "财务部门对应第三方核算项目" (
    "ID"        INT IDENTITY(1,1) PRIMARY KEY,
    "核算项目2" NVARCHAR(50) NULL
);

CREATE TABLE "财务部门对应第三方核算项目2详细" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "核算项目2"    NVARCHAR(50) NULL,
    "编码2"        NVARCHAR(50) NULL,
    "名称2"        NVARCHAR(100) NULL,
    "对应公司代码" NVARCHAR(50) NULL,
    "方向"         NVARCHAR(10) NULL
);

-- The accounts of this system as the external accounting program codes them, kept by
-- the company's other programs: a row for one department (MIS部门代号) before a row
-- for every department (MIS部门代号 empty or Null).
CREATE TABLE "财务科目第三方软件对照表" (
    "ID"             INT IDENTITY(1,1) PRIMARY KEY,
    "科目代号"       NVARCHAR(20) NOT NULL,
    "MIS部门代号"    NVARCHAR(20) NULL,
    "第三方科目代号" NVARCHAR(50) NULL,
    "第三方科目名称" NVARCHAR(100) NULL
);
CREATE INDEX "IX_财务科目第三方软件对照表_科目" ON "财务科目第三方软件对照表" ("科目代号", "MIS部门代号");

-- The approval steps of reimbursement forms, one row a step (kept by the company's
-- other programs); a step not approved yet has no 审批日期.
CREATE TABLE "报销单审批" (
    "ID"           INT IDENTITY(1,1) PRIMARY KEY,
    "报销单ID"     INT NOT NULL,
    "审批环节序号" INT NULL,
    "审批日期"     DATETIME NULL,
    "部门代号"     NVARCHAR(20) NULL,
    "岗位代号"     NVARCHAR(20) NULL
);
CREATE INDEX "IX_报销单审批_单" ON "报销单审批" ("报销单ID", "审批环节序号");
