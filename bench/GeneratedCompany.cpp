/*
 * Builds the benchmark company while the object is constructed, so a finished GeneratedCompany is
 * ready to query.
 */
#include "GeneratedCompany.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

// Members are initialised in declaration order, so dir exists before db takes its path from it.
GeneratedCompany::GeneratedCompany(const CompanyGenerator::Size &size)
{
    if (!db.open())
        std::abort();
    // Started after the open, so the printed time covers generation alone.
    QElapsedTimer timer;
    timer.start();
    company = CompanyGenerator::generate(db, size);
    std::printf("company: %lld books, %lld receipts, %lld issue records, %lld issue lines, generated in %.1f s\n",
                static_cast<long long>(company.books), static_cast<long long>(company.receipts),
                static_cast<long long>(company.issueRecords), static_cast<long long>(company.issueLines),
                timer.elapsed() / 1000.0);
}
