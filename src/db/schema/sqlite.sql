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

-- Receipt types: the standard types, and the custom formats kept as receipts.
CREATE TABLE "票据类型" (
    "票据类型代号" TEXT NOT NULL PRIMARY KEY,
    "票据类型"     TEXT,
    "类别"         TEXT,
    "无票据编号"   INTEGER NOT NULL DEFAULT 0,
    "税控"         INTEGER NOT NULL DEFAULT 0,
    "定额"         INTEGER NOT NULL DEFAULT 0,
    "面值"         NUMERIC,
    "份数"         INTEGER,
    "品名"         INTEGER NOT NULL DEFAULT 0,
    "规格"         INTEGER NOT NULL DEFAULT 0,
    "项目"         INTEGER NOT NULL DEFAULT 0,
    "摘要"         INTEGER NOT NULL DEFAULT 0,
    "单位"         INTEGER NOT NULL DEFAULT 0,
    "数量"         INTEGER NOT NULL DEFAULT 0,
    "单价"         INTEGER NOT NULL DEFAULT 0,
    "金额"         INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE "票据自定义格式" (
    "编号字"   TEXT NOT NULL,
    "格式名称" TEXT,
    "份数"     INTEGER,
    "票据管理" INTEGER
);

-- Receipt manager groups, their member posts, and the departments and receipt types
-- each group manages. Group names are unique keys as on the server: letter case and
-- trailing blanks do not count.
CREATE TABLE "票据管理人组" (
    "管理人ID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "名称"     TEXT NOT NULL
);
CREATE UNIQUE INDEX "UX_票据管理人组_名称" ON "票据管理人组" (upper(rtrim("名称")));

CREATE TABLE "票据管理人员" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "管理人ID" INTEGER NOT NULL,
    "部门"     TEXT,
    "岗位"     TEXT,
    "姓名"     TEXT,
    "开始日期" DATETIME,
    "结束日期" DATETIME,
    "入库"     INTEGER NOT NULL DEFAULT 0,
    "领用"     INTEGER NOT NULL DEFAULT 0,
    "核销"     INTEGER NOT NULL DEFAULT 0,
    "凭证审核" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "IX_票据管理人员_组" ON "票据管理人员" ("管理人ID");
CREATE INDEX "IX_票据管理人员_岗位" ON "票据管理人员" ("岗位");

CREATE TABLE "票据管理人管理部门" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "管理人ID" INTEGER NOT NULL,
    "部门"     TEXT
);
CREATE INDEX "IX_票据管理人管理部门_组" ON "票据管理人管理部门" ("管理人ID");

CREATE TABLE "票据管理人票据类型" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "管理人ID"     INTEGER NOT NULL,
    "票据类型代号" TEXT
);
CREATE INDEX "IX_票据管理人票据类型_组" ON "票据管理人票据类型" ("管理人ID");

-- Tax-control machines: the department that uses each, the receipt type it prints and
-- the days from which it is in use and stopped. Machine numbers compare without case,
-- and are unique keys without case and trailing blanks, as on the server.
CREATE TABLE "票据税控机" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "税控机编号"   TEXT NOT NULL COLLATE NOCASE,
    "对应票据类型" TEXT,
    "使用单位"     TEXT,
    "税控码"       TEXT,
    "税务登记号"   TEXT,
    "开户银行"     TEXT,
    "银行帐号"     TEXT,
    "启用日期"     DATETIME,
    "终止日期"     DATETIME,
    "软件名称"     TEXT,
    "启动后名称"   TEXT
);
CREATE UNIQUE INDEX "UX_票据税控机_编号" ON "票据税控机" (upper(rtrim("税控机编号")));

-- The departments that share a receiving department's receipt books.
CREATE TABLE "票据共用设置" (
    "领用部门编号" TEXT NOT NULL,
    "共用部门编号" TEXT NOT NULL
);
CREATE UNIQUE INDEX "UX_票据共用设置_部门" ON "票据共用设置" ("领用部门编号", "共用部门编号");

-- Receipt books: one row a book of pre-numbered receipts, owned by a manager group.
-- Book numbers are unique keys as on the server (letter case and trailing blanks do
-- not count); the writers check them under the write lock, the index is a second guard.
CREATE TABLE "票据入库单" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "入库单编号"   TEXT NOT NULL,
    "流水号"       INTEGER,
    "管理人ID"     INTEGER NOT NULL,
    "票据类型编号" TEXT NOT NULL,
    "份数"         INTEGER NOT NULL DEFAULT 0,
    "起始编号"     TEXT NOT NULL,
    "终止编号"     TEXT NOT NULL,
    "入库时间"     DATETIME NOT NULL,
    "状态"         TEXT NOT NULL,
    "税控机编号"   TEXT,
    "税控"         INTEGER NOT NULL DEFAULT 0,
    "备注"         TEXT,
    "使用"         INTEGER NOT NULL DEFAULT 0,
    "税务注销日期" DATETIME
);
CREATE UNIQUE INDEX "UX_票据入库单_编号" ON "票据入库单" (upper(rtrim("入库单编号")));
CREATE INDEX "IX_票据入库单_组类型状态" ON "票据入库单" ("管理人ID", "票据类型编号", "状态");
CREATE INDEX "IX_票据入库单_流水号" ON "票据入库单" ("流水号");
CREATE INDEX "IX_票据入库单_税控机" ON "票据入库单" ("税控机编号");

-- Receipts: one row a receipt number of a book, zero-filled to the width of the book's
-- first number. The other columns are filled when a receipt is written out, paid,
-- linked to income vouchers, voided or written off.
CREATE TABLE "票据" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "入库单编号"   TEXT NOT NULL,
    "票据编号"     TEXT NOT NULL,
    "金额"         NUMERIC,
    "开票日期"     DATETIME,
    "开票部门编号" TEXT,
    "开票人"       TEXT,
    "付款人"       TEXT,
    "收款人"       TEXT,
    "收款日期"     DATETIME,
    "预开"         INTEGER NOT NULL DEFAULT 0,
    "收款凭证编号" TEXT,
    "退票日期"     DATETIME,
    "退票凭证编号" TEXT,
    "内换日期"     DATETIME,
    "内换凭证编号" TEXT,
    "税额凭证编号" TEXT,
    "作废日期"     DATETIME,
    "作废原因"     TEXT,
    "核销日期"     DATETIME,
    "核销人"       TEXT
);
CREATE UNIQUE INDEX "UX_票据_本号" ON "票据" ("入库单编号", "票据编号");
CREATE INDEX "IX_票据_编号" ON "票据" ("票据编号");
-- A rejected voucher releases the receipts booked to it through any of the four links.
CREATE INDEX "IX_票据_收款凭证" ON "票据" ("收款凭证编号");
CREATE INDEX "IX_票据_退票凭证" ON "票据" ("退票凭证编号");
CREATE INDEX "IX_票据_内换凭证" ON "票据" ("内换凭证编号");
CREATE INDEX "IX_票据_税额凭证" ON "票据" ("税额凭证编号");

-- Invoicing lines of written-out receipts, kept by the company's other programs: what
-- a receipt charged for, a line an item. A line belongs to the receipt of the same
-- book number and receipt number.
CREATE TABLE "票据开票数据" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "入库单编号" TEXT,
    "票据编号"   TEXT,
    "品名"       TEXT,
    "规格"       TEXT,
    "项目"       TEXT,
    "摘要"       TEXT,
    "单位"       TEXT,
    "数量"       NUMERIC,
    "单价"       NUMERIC,
    "金额"       NUMERIC,
    "税额"       NUMERIC,
    "科目代号"   TEXT
);
CREATE INDEX "IX_票据开票数据_票据" ON "票据开票数据" ("入库单编号", "票据编号");

-- Income vouchers, made and submitted by the company's other programs: receipts are
-- booked to them by number, and the audit decides on them.
CREATE TABLE "收入凭证" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "凭证编号"     TEXT,
    "凭证日期"     DATETIME,
    "收款部门编号" TEXT,
    "收款方式"     TEXT,
    "摘要"         TEXT,
    "金额"         NUMERIC,
    "制单人"       TEXT,
    "交审日期"     DATETIME,
    "审批日期"     DATETIME,
    "审批同意"     INTEGER,
    "转帐"         INTEGER,
    "预算转账"     INTEGER NOT NULL DEFAULT 0,
    "作废日期"     DATETIME,
    "上传日期"     DATETIME,
    "上传人"       TEXT,
    "用友对应科目" TEXT
);
CREATE INDEX "IX_收入凭证_编号" ON "收入凭证" ("凭证编号");
-- The audit's trees: a department's pending vouchers, and its submissions in a range.
CREATE INDEX "IX_收入凭证_部门审批" ON "收入凭证" ("收款部门编号", "审批日期", "交审日期");
CREATE INDEX "IX_收入凭证_部门交审" ON "收入凭证" ("收款部门编号", "交审日期");

-- The lines of an income voucher, kept by the company's other programs.
CREATE TABLE "收入凭证明细" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "凭证ID"   INTEGER NOT NULL,
    "摘要"     TEXT,
    "科目代号" TEXT,
    "科目名称" TEXT,
    "借方金额" NUMERIC,
    "贷方金额" NUMERIC
);
CREATE INDEX "IX_收入凭证明细_凭证" ON "收入凭证明细" ("凭证ID");

-- The bills (receipts) attached to an income voucher, kept by the company's other
-- programs. "ID" is the receipt's own ID, 0 for a bill covering a range of numbers.
CREATE TABLE "收入凭证附件清单" (
    "ID"         INTEGER NOT NULL DEFAULT 0,
    "凭证ID"     INTEGER NOT NULL,
    "票据本编号" TEXT,
    "票据编号"   TEXT,
    "付款人"     TEXT,
    "开票日期"   DATETIME,
    "开票人"     TEXT,
    "收款人"     TEXT,
    "收款日期"   DATETIME,
    "金额"       NUMERIC,
    "税额"       NUMERIC
);
CREATE INDEX "IX_收入凭证附件清单_凭证" ON "收入凭证附件清单" ("凭证ID");

-- This program's own table (the company's programs know nothing of it): the income
-- vouchers an upload to the interface program holds, from before its first message
-- until it ends, one row a voucher with the upload's own mark and the moment (the
-- database's clock, UTC) until which it is held. The running upload moves that moment
-- on; a row past it is held by no running upload, and the next upload takes it over.
CREATE TABLE "凭证上传占用" (
    "凭证ID"   INTEGER NOT NULL PRIMARY KEY,
    "占用标记" TEXT NOT NULL,
    "占用至"   DATETIME NOT NULL
);
CREATE INDEX "IX_凭证上传占用_标记" ON "凭证上传占用" ("占用标记");

-- Issue records: one row an issue of books to a receiving department and recipient,
-- numbered "PL-" and a serial shared with the direct issue of tax-control books.
CREATE TABLE "票据领用记录" (
    "票据领用记录编号" TEXT NOT NULL,
    "流水号"           INTEGER NOT NULL DEFAULT 0,
    "管理人ID"         INTEGER,
    "领用日期"         DATETIME NOT NULL,
    "领用部门代号"     TEXT,
    "领用人代号"       TEXT,
    "领用数量"         INTEGER,
    "领用票面金额合计" NUMERIC,
    "领用时核销"       INTEGER
);
CREATE UNIQUE INDEX "UX_票据领用记录_编号" ON "票据领用记录" (upper(rtrim("票据领用记录编号")));
-- Lines join their record by the number as stored.
CREATE INDEX "IX_票据领用记录_编号" ON "票据领用记录" ("票据领用记录编号");
CREATE INDEX "IX_票据领用记录_流水号" ON "票据领用记录" ("流水号");
CREATE INDEX "IX_票据领用记录_组日期" ON "票据领用记录" ("管理人ID", "领用日期");
-- The write-off window lists a department's books from its issue records.
CREATE INDEX "IX_票据领用记录_部门" ON "票据领用记录" ("领用部门代号");

-- Issue lines: one row a book of an issue, in use until the write-off with return
-- stamps both its dates.
CREATE TABLE "票据领用清单" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "领用记录编号" TEXT NOT NULL,
    "入库单编号"   TEXT NOT NULL,
    "领用份数"     INTEGER,
    "起始编号"     TEXT,
    "金额"         NUMERIC,
    "开票份数"     INTEGER,
    "作废份数"     INTEGER,
    "未用份数"     INTEGER,
    "核销日期"     DATETIME,
    "归还日期"     DATETIME
);
CREATE INDEX "IX_票据领用清单_记录" ON "票据领用清单" ("领用记录编号");
CREATE INDEX "IX_票据领用清单_本" ON "票据领用清单" ("入库单编号");

-- Write-off records: one row a confirmation of the write-off window, numbered by a
-- prefix (字, NULL when none) and a five-digit serial, with its totals before voiding.
CREATE TABLE "票据核销记录" (
    "核销记录编号" TEXT NOT NULL,
    "字"           TEXT,
    "流水号"       INTEGER,
    "管理人ID"     INTEGER,
    "核销部门代号" TEXT,
    "核销日期"     DATETIME,
    "核销人"       TEXT,
    "核销数量"     INTEGER,
    "已开数量"     INTEGER,
    "作废数量"     INTEGER,
    "未用数"       INTEGER,
    "预开数量"     INTEGER,
    "开票金额"     NUMERIC,
    "预开金额"     NUMERIC,
    "空白作废"     INTEGER,
    "预开作废"     INTEGER,
    "核销说明"     TEXT
);
CREATE UNIQUE INDEX "UX_票据核销记录_编号" ON "票据核销记录" (upper(rtrim("核销记录编号")));
CREATE INDEX "IX_票据核销记录_字" ON "票据核销记录" ("字", "流水号");
CREATE INDEX "IX_票据核销记录_日期" ON "票据核销记录" ("核销日期");

-- Write-off lines: one row a book of a write-off record, its counts as listed before voiding.
CREATE TABLE "票据核销" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "核销记录编号" TEXT NOT NULL,
    "入库单编号"   TEXT NOT NULL,
    "核销份数"     INTEGER,
    "开票份数"     INTEGER,
    "作废份数"     INTEGER,
    "未用份数"     INTEGER,
    "开票金额合计" NUMERIC,
    "预开份数"     INTEGER,
    "预开金额合计" NUMERIC
);
CREATE INDEX "IX_票据核销_记录" ON "票据核销" ("核销记录编号");
CREATE INDEX "IX_票据核销_本" ON "票据核销" ("入库单编号");

CREATE TABLE "票据税务注销记录" (
    "注销记录编号" TEXT NOT NULL,
    "字"           TEXT,
    "流水号"       INTEGER,
    "注销日期"     DATETIME,
    "注销数量"     INTEGER,
    "注销人"       TEXT,
    "注销说明"     TEXT,
    "CzyDH"        TEXT,
    "updatedate"   DATETIME
);
CREATE UNIQUE INDEX "UX_票据税务注销记录_编号" ON "票据税务注销记录" (upper(rtrim("注销记录编号")));
CREATE INDEX "IX_票据税务注销记录_字" ON "票据税务注销记录" ("字", "流水号");
CREATE INDEX "IX_票据税务注销记录_日期" ON "票据税务注销记录" ("注销日期");

CREATE TABLE "票据税务注销清单" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "注销记录编号" TEXT NOT NULL,
    "入库单编号"   TEXT NOT NULL,
    "注销份数"     INTEGER
);
CREATE INDEX "IX_票据税务注销清单_记录" ON "票据税务注销清单" ("注销记录编号");

-- Reimbursement forms, created, filled and approved by the company's other programs;
-- this program numbers their vouchers, pays them and returns them to the submitter.
CREATE TABLE "报销单表" (
    "报销单ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销单编号"       TEXT,
    "报销单类型"       TEXT,
    "部门类别编号"     TEXT,
    "部门代号"         TEXT,
    "流水号"           INTEGER,
    "报销费用类别"     TEXT,
    "报销类型"         TEXT,
    "报销人"           TEXT,
    "制单人"           TEXT,
    "报销日期"         DATETIME,
    "报批日期"         DATETIME,
    "审批日期"         DATETIME,
    "审批通过"         INTEGER,
    "付款方式"         TEXT,
    "发卡银行"         TEXT,
    "银行卡种类"       TEXT,
    "银行卡号"         TEXT,
    "对方单位名称"     TEXT,
    "对方帐号"         TEXT,
    "对方银行"         TEXT,
    "金额"             NUMERIC,
    "出纳退回"         INTEGER,
    "出纳退回原因"     TEXT,
    "出纳"             TEXT,
    "出纳退回日期"     DATETIME,
    "凭证编号"         TEXT,
    "凭证流水号"       INTEGER,
    "凭证打印日期"     DATETIME,
    "报销支付单编号"   TEXT,
    "财务支付确认日期" DATETIME,
    "作废日期"         DATETIME,
    "上传日期"         DATETIME,
    "上传人"           TEXT
);
-- The payment lists: one method's unpaid forms in claim-date order.
CREATE INDEX "IX_报销单表_待付" ON "报销单表" ("付款方式", "财务支付确认日期", "报销日期");
CREATE INDEX "IX_报销单表_部门" ON "报销单表" ("部门代号", "付款方式");
CREATE INDEX "IX_报销单表_编号" ON "报销单表" ("报销单编号");
CREATE INDEX "IX_报销单表_支付单" ON "报销单表" ("报销支付单编号");
-- The voucher numbering reads these under its write lock: the greatest serial, and
-- whether a number is taken, compared as the server compares keys.
CREATE INDEX "IX_报销单表_凭证流水号" ON "报销单表" ("凭证流水号");
CREATE INDEX "IX_报销单表_凭证编号" ON "报销单表" (upper(rtrim("凭证编号")));
-- A voucher number names one form; forms not yet numbered hold NULL or ''.
CREATE UNIQUE INDEX "UX_报销单表_凭证编号" ON "报销单表" ("凭证编号")
    WHERE "凭证编号" IS NOT NULL AND "凭证编号" <> '';

CREATE TABLE "报销单明细" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销单ID" INTEGER NOT NULL,
    "科目代号" TEXT,
    "摘要"     TEXT,
    "金额"     NUMERIC,
    "税额"     NUMERIC
);
CREATE INDEX "IX_报销单明细_单" ON "报销单明细" ("报销单ID", "ID");

-- The chart of accounts, kept by the company's other programs.
CREATE TABLE "财务科目" (
    "科目代号" TEXT NOT NULL PRIMARY KEY,
    "科目名称" TEXT
);

-- Payment sheets: one row a payment confirmation, numbered by method, year and a
-- five-digit serial counted within the method and the year of 支付日期.
CREATE TABLE "报销支付确认单" (
    "ID"             INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销支付单编号" TEXT NOT NULL,
    "流水号"         INTEGER,
    "支付日期"       DATETIME,
    "确认人"         TEXT,
    "支付方式"       TEXT,
    "金额"           NUMERIC
);
CREATE UNIQUE INDEX "UX_报销支付确认单_编号" ON "报销支付确认单" (upper(rtrim("报销支付单编号")));
CREATE INDEX "IX_报销支付确认单_方式" ON "报销支付确认单" ("支付方式", "支付日期");

-- Payment sheet lines: one row a paid form, which it names by its voucher number.
CREATE TABLE "报销支付确认清单" (
    "ID"             INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销支付单编号" TEXT NOT NULL,
    "凭证编号"       TEXT,
    "银行"           TEXT,
    "卡号"           TEXT,
    "姓名"           TEXT,
    "单位"           TEXT,
    "支票号码"       TEXT,
    "用途"           TEXT,
    "金额"           NUMERIC
);
CREATE INDEX "IX_报销支付确认清单_单" ON "报销支付确认清单" ("报销支付单编号");
CREATE INDEX "IX_报销支付确认清单_凭证" ON "报销支付确认清单" ("凭证编号");

-- Contract payments, kept by the company's other programs; 凭证编号 holds the paying
-- form's 报销单编号.
CREATE TABLE "合同付款记录" (
    "ID"             INTEGER PRIMARY KEY AUTOINCREMENT,
    "合同编号"       TEXT,
    "凭证编号"       TEXT,
    "付款金额"       NUMERIC,
    "支付确认单编号" TEXT
);
CREATE INDEX "IX_合同付款记录_凭证" ON "合同付款记录" ("凭证编号");

-- Allocation sheets, kept by the company's other programs: the form a sheet was made
-- from, and the forms generated from it.
CREATE TABLE "分摊单表" (
    "分摊单编号" TEXT NOT NULL PRIMARY KEY,
    "报销单ID"   INTEGER
);
CREATE INDEX "IX_分摊单表_报销单" ON "分摊单表" ("报销单ID");

CREATE TABLE "分摊单明细表" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "分摊单编号" TEXT NOT NULL,
    "报销单编号" TEXT
);
CREATE INDEX "IX_分摊单明细表_单" ON "分摊单明细表" ("分摊单编号");

-- Attachment records of a reimbursement form's line: the bills, receipts and contracts
-- handed in with it. 项目 to 出票单位, 采购单编号 and 采购清单ID come from the company's
-- other programs; the attachment window writes the rest.
CREATE TABLE "报销附件" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销单明细ID" INTEGER,
    "附件类型"     TEXT,
    "项目"         TEXT,
    "品名"         TEXT,
    "型号"         TEXT,
    "数量"         NUMERIC,
    "单价"         NUMERIC,
    "出票单位"     TEXT,
    "签报号"       TEXT,
    "金额"         NUMERIC,
    "附件数量"     INTEGER,
    "票据编号"     TEXT,
    "合同编号"     TEXT,
    "备注"         TEXT,
    "采购单编号"   TEXT,
    "采购清单ID"   INTEGER,
    "CzyDH"        TEXT,
    "updatedate"   DATETIME
);
CREATE INDEX "IX_报销附件_明细" ON "报销附件" ("报销单明细ID");

-- The stored files of an attachment record: a fitted picture with its icon (后缀 "Jpg"),
-- or a document byte for byte with its own suffix and no icon.
CREATE TABLE "报销附件图片" (
    "ID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "附件ID" INTEGER NOT NULL,
    "后缀"   TEXT,
    "J图片"  BLOB,
    "J图标"  BLOB
);
CREATE INDEX "IX_报销附件图片_附件" ON "报销附件图片" ("附件ID");
-- The user-defined voucher layouts, kept by the company's other programs and only read
-- here: a paper size with its ruled lines, fixed texts and keyword fields. Positions and
-- sizes are millimetres from the paper's top left corner, font sizes points. Every
-- column may be Null, as the production tables allow; the loader refuses such a row.
CREATE TABLE "凭证自定义格式" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "格式代号" TEXT,
    "格式名称" TEXT,
    "高"       REAL,
    "宽"       REAL
);

CREATE TABLE "凭证自定义格式线" (
    "ID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "格式ID" INTEGER,
    "X1"     REAL,
    "Y1"     REAL,
    "X2"     REAL,
    "Y2"     REAL,
    "W"      INTEGER
);
CREATE INDEX "IX_凭证自定义格式线_格式" ON "凭证自定义格式线" ("格式ID");

CREATE TABLE "凭证自定义格式文字" (
    "ID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "格式ID" INTEGER,
    "内容"   TEXT,
    "L"      REAL,
    "T"      REAL,
    "字体"   TEXT,
    "字号"   REAL,
    "粗体"   INTEGER
);
CREATE INDEX "IX_凭证自定义格式文字_格式" ON "凭证自定义格式文字" ("格式ID");

CREATE TABLE "凭证自定义格式内容" (
    "ID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "格式ID" INTEGER,
    "内容"   TEXT,
    "L"      REAL,
    "T"      REAL,
    "W"      REAL,
    "行"     INTEGER,
    "字体"   TEXT,
    "字号"   REAL,
    "粗体"   INTEGER
);
CREATE INDEX "IX_凭证自定义格式内容_格式" ON "凭证自定义格式内容" ("格式ID");

-- Bonus sheets and their employee lines, written and approved by the company's other
-- programs; finance sets only 财务发放日期 when it pays a sheet.
CREATE TABLE "工资项目" (
    "项目编号" TEXT NOT NULL PRIMARY KEY,
    "项目名称" TEXT
);

CREATE TABLE "奖金单" (
    "编号"         TEXT NOT NULL PRIMARY KEY,
    "标题"         TEXT,
    "制单部门"     TEXT,
    "日期"         DATETIME,
    "总金额"       NUMERIC,
    "总人数"       INTEGER,
    "奖金项目"     TEXT,
    "计税方式"     TEXT,
    "额度"         NUMERIC,
    "基数"         NUMERIC,
    "预算"         INTEGER,
    "所在部门预算" INTEGER,
    "预算部门"     TEXT,
    "预算科目"     TEXT,
    "审批日期"     DATETIME,
    "同意"         INTEGER,
    "退回"         INTEGER,
    "财务发放日期" DATETIME
);

CREATE TABLE "奖金单详细" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "奖金单编号" TEXT,
    "员工编号"   TEXT,
    "姓名"       TEXT,
    "岗位编号"   TEXT,
    "岗位名称"   TEXT,
    "部门编号"   TEXT,
    "部门名称"   TEXT,
    "金额"       NUMERIC
);
CREATE INDEX "IX_奖金单详细_单" ON "奖金单详细" ("奖金单编号", "员工编号");

-- Bonus payment issues: one row a confirmation, numbered JF-year-serial, the serial
-- running on across years.
CREATE TABLE "奖金出纳记录" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "发放编号" TEXT NOT NULL,
    "流水号"   INTEGER,
    "发放日期" DATETIME,
    "经办人"   TEXT,
    "支付方式" TEXT
);
CREATE UNIQUE INDEX "UX_奖金出纳记录_编号" ON "奖金出纳记录" (upper(rtrim("发放编号")));
CREATE INDEX "IX_奖金出纳记录_日期" ON "奖金出纳记录" ("发放日期");
CREATE INDEX "IX_奖金出纳记录_流水号" ON "奖金出纳记录" ("流水号");

CREATE TABLE "奖金出纳记录详细" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "发放编号"   TEXT,
    "奖金单编号" TEXT
);
CREATE INDEX "IX_奖金出纳记录详细_编号" ON "奖金出纳记录详细" ("发放编号");

CREATE TABLE "奖金出纳记录清单" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "发放编号" TEXT,
    "员工编号" TEXT,
    "姓名"     TEXT,
    "金额"     NUMERIC,
    "银行"     TEXT,
    "卡号"     TEXT
);
CREATE INDEX "IX_奖金出纳记录清单_编号" ON "奖金出纳记录清单" ("发放编号");

-- The employees' stored bank cards, proposed when they are paid a bonus.
CREATE TABLE "银行卡设置" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "员工编号" TEXT,
    "银行"     TEXT,
    "卡号"     TEXT
);
CREATE INDEX "IX_银行卡设置_员工" ON "银行卡设置" ("员工编号", "ID");
-- Closings of departments' books: one row per department and closing date.
CREATE TABLE "封帐" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "职能部门代号" TEXT,
    "封帐年月"   TEXT,
    "封帐日期"   DATETIME,
    "封帐人"     TEXT
);
CREATE UNIQUE INDEX "UX_封帐_部门日期" ON "封帐" ("职能部门代号", "封帐日期");
-- Special rights, one row a kind of right granted to one post of one department
-- (kept by the company's other programs).
CREATE TABLE "专项审核权限表" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "类型"     TEXT,
    "部门代号" TEXT,
    "岗位代号" TEXT
);
CREATE INDEX "IX_专项审核权限表_岗位" ON "专项审核权限表" ("类型", "部门代号", "岗位代号");

-- Salary sheets and their lines, written and approved by the company's other
-- programs; this client only marks a sheet paid.
CREATE TABLE "工资单类型" (
    "类型编号" TEXT NOT NULL PRIMARY KEY,
    "类型名称" TEXT
);

CREATE TABLE "工资单" (
    "工资单编号"     TEXT NOT NULL PRIMARY KEY,
    "工资单类别编号" TEXT,
    "年月"           TEXT,
    "金额"           NUMERIC,
    "实发金额"       NUMERIC,
    "发放日期"       TEXT,
    "已报税"         INTEGER,
    "代缴所得税"     NUMERIC,
    "审批通过"       INTEGER,
    "审批日期"       DATETIME,
    "提交财务日期"   DATETIME,
    "财务处理"       INTEGER NOT NULL DEFAULT 0,
    "财务处理日期"   DATETIME,
    "支付表编号"     TEXT
);
CREATE INDEX "IX_工资单_财务处理" ON "工资单" ("财务处理", "审批通过");

CREATE TABLE "工资单明细" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "工资单编号" TEXT NOT NULL,
    "员工编号"   TEXT,
    "应发金额"   NUMERIC,
    "实发金额"   NUMERIC,
    "入卡金额"   NUMERIC,
    "卡号"       TEXT,
    "全部入卡"   INTEGER
);
CREATE INDEX "IX_工资单明细_单" ON "工资单明细" ("工资单编号", "员工编号");

-- Salary payment tables: one row a confirmation, with its card and cash lines.
CREATE TABLE "工资支付表" (
    "ID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "编号"     TEXT NOT NULL,
    "流水号"   INTEGER,
    "生成日期" DATETIME,
    "支付日期" DATETIME,
    "总金额"   NUMERIC,
    "支付人"   TEXT
);
CREATE UNIQUE INDEX "UX_工资支付表_编号" ON "工资支付表" (upper(rtrim("编号")));
CREATE INDEX "IX_工资支付表_生成日期" ON "工资支付表" ("生成日期");
CREATE INDEX "IX_工资支付表_流水号" ON "工资支付表" ("流水号");

CREATE TABLE "工资支付入卡表" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "支付表编号" TEXT NOT NULL,
    "员工编号"   TEXT,
    "姓名"       TEXT,
    "卡号"       TEXT,
    "入卡金额"   NUMERIC
);
CREATE INDEX "IX_工资支付入卡表_支付表" ON "工资支付入卡表" ("支付表编号");

CREATE TABLE "工资支付现金表" (
    "ID"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "支付表编号" TEXT NOT NULL,
    "员工编号"   TEXT,
    "姓名"       TEXT,
    "金额"       NUMERIC
);
CREATE INDEX "IX_工资支付现金表_支付表" ON "工资支付现金表" ("支付表编号");

-- Program settings kept by the company's other programs, one row a code (the voucher
-- upload's start months and the accounting interface's host).
CREATE TABLE "SystemSetup" (
    "Code"  TEXT NOT NULL PRIMARY KEY,
    "Value" TEXT
);

-- How this system's departments, receipt methods and offices map onto the external
-- accounting program, kept by the company's other programs; the voucher upload reads them.
CREATE TABLE "财务部门第三方软件对照表" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "MIS部门代号"  TEXT,
    "对应部门代号" TEXT,
    "对应部门名称" TEXT,
    "对应公司代码" TEXT,
    "对应公司"     TEXT
);
CREATE INDEX "IX_财务部门第三方软件对照表_部门" ON "财务部门第三方软件对照表" ("MIS部门代号");

CREATE TABLE "财务部门对应第三方收款类型" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "收款方式"     TEXT,
    "对应凭证类型" TEXT,
    "借方科目"     TEXT
);
CREATE INDEX "IX_财务部门对应第三方收款类型_方式" ON "财务部门对应第三方收款类型" ("收款方式");

CREATE TABLE "设置管理处" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "对应部门代号" TEXT,
    "gyd_dh"       TEXT
);
CREATE INDEX "IX_设置管理处_部门" ON "设置管理处" ("对应部门代号");

-- The categories of auxiliary item 2, and their values per company.
CREATE TABLE "财务部门对应第三方核算项目" (
    "ID"        INTEGER PRIMARY KEY AUTOINCREMENT,
    "核算项目2" TEXT
);

CREATE TABLE "财务部门对应第三方核算项目2详细" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "核算项目2"    TEXT,
    "编码2"        TEXT,
    "名称2"        TEXT,
    "对应公司代码" TEXT,
    "方向"         TEXT
);

-- The accounts of this system as the external accounting program codes them, kept by
-- the company's other programs: a row for one department (MIS部门代号) before a row
-- for every department (MIS部门代号 empty or Null).
CREATE TABLE "财务科目第三方软件对照表" (
    "ID"             INTEGER PRIMARY KEY AUTOINCREMENT,
    "科目代号"       TEXT NOT NULL,
    "MIS部门代号"    TEXT,
    "第三方科目代号" TEXT,
    "第三方科目名称" TEXT
);
CREATE INDEX "IX_财务科目第三方软件对照表_科目" ON "财务科目第三方软件对照表" ("科目代号", "MIS部门代号");

-- The approval steps of reimbursement forms, one row a step (kept by the company's
-- other programs); a step not approved yet has no 审批日期.
CREATE TABLE "报销单审批" (
    "ID"           INTEGER PRIMARY KEY AUTOINCREMENT,
    "报销单ID"     INTEGER NOT NULL,
    "审批环节序号" INTEGER,
    "审批日期"     DATETIME,
    "部门代号"     TEXT,
    "岗位代号"     TEXT
);
CREATE INDEX "IX_报销单审批_单" ON "报销单审批" ("报销单ID", "审批环节序号");
