#pragma once

// The mappings of the voucher upload tests: office 02 (company C01, external BM02
// 江南花园, office code 12) and office 03 (C02, BM03 滨江大厦, 14); 现金 makes 现收,
// 银行转账 银收, 内部转账 转账, 支票 the unnumbered type 记. Vouchers come with each test.
inline constexpr char VoucherMappings[] = R"SQL(
INSERT INTO "职能部门new" ("职能部门编号", "职能部门名称", "终止日期") VALUES
    ('01', '总公司', NULL), ('02', '江南花园管理处', NULL), ('03', '滨江大厦管理处', NULL),
    ('04', '翠湖苑管理处', NULL), ('05', '东城广场管理处', NULL), ('06', '南湖管理处', NULL);
INSERT INTO "财务部门第三方软件对照表" ("MIS部门代号", "对应部门代号", "对应部门名称", "对应公司代码", "对应公司") VALUES
    ('02', 'BM02', '江南花园', 'C01', '江南分公司'),
    ('03', 'BM03', '滨江大厦', 'C02', '本部'),
    ('05', 'BM05', '东城广场', 'C01', '江南分公司'),
    ('06', 'BM06', '南湖', 'C01', '江南分公司'),
    ('06', 'BM06B', '南湖二', 'C01', '江南分公司');
INSERT INTO "财务部门对应第三方收款类型" ("收款方式", "对应凭证类型", "借方科目") VALUES
    ('现金', '现收', '1001'), ('银行转账', '银收', '100201'), ('内部转账', '转账', '1221'), ('支票', '记', '100202'),
    ('汇票', '银收', '100203'), ('汇票', '银收', '100204');
INSERT INTO "设置管理处" ("对应部门代号", "gyd_dh") VALUES ('02', '12'), ('03', '14'), ('04', '15'), ('06', '16');
)SQL";

// Auxiliary item 2: the categories 收费年度 and 款项性质 with values of company C01
// (one of C02), a value of an unlisted category, and the debit values of the receipt methods.
inline constexpr char VoucherAuxItems[] = R"SQL(
INSERT INTO "财务部门对应第三方核算项目" ("核算项目2") VALUES ('收费年度'), ('款项性质'), (NULL);
INSERT INTO "财务部门对应第三方核算项目2详细" ("核算项目2", "编码2", "名称2", "对应公司代码", "方向") VALUES
    ('收费年度', 'ND01', '当年', 'C01', NULL),
    ('款项性质', 'KX01', '预收', 'C01', NULL),
    ('收费年度', 'ND02', '往年', 'C01', NULL),
    ('收费年度', 'ND09', '往年', 'C02', NULL),
    ('其他', 'QT01', '车位', 'C01', NULL),
    ('结算方式', 'JS01', '现金', 'C01', '借方'),
    ('结算方式', 'JS09', '现金', 'C02', NULL);
)SQL";
