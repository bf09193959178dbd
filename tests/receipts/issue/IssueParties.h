#pragma once

#include <QString>

// The rows both issue fixtures build on: manager groups 1 财务部票据组 and 2 江南花园票据组;
// the employees 1006 孙伟, 1008 吴磊 and 1010, who has no name; the receipt types SJ01
// (物业服务费收据) and DE05 (停车费定额发票, fixed at 5).
inline const char *const IssueParties = R"sql(
INSERT INTO "票据管理人组" ("管理人ID", "名称") VALUES (1, '财务部票据组'), (2, '江南花园票据组');
INSERT INTO "员工档案" ("工号", "姓名") VALUES ('1006', '孙伟'), ('1008', '吴磊'), ('1010', NULL);
INSERT INTO "票据类型" ("票据类型代号", "票据类型", "税控", "定额", "面值") VALUES
    ('SJ01', '物业服务费收据', 0, 0, NULL), ('DE05', '停车费定额发票', 0, 1, 5);
)sql";

// A fixture's own rows after the shared ones.
inline QString withIssueParties(const char *rows)
{
    return QString::fromUtf8(IssueParties) + QString::fromUtf8(rows);
}
