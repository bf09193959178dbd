#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Each folder's test executable holds every test class registered in it. Run plainly it
// runs them all, one after another, under one QApplication; "--class Name" runs that
// one alone (CTest lists each class as a test of its own that way).
namespace TestRegistry {

struct Entry {
    QString name;
    std::function<std::unique_ptr<QObject>()> make;
};
std::vector<Entry> &entries();

template <class T>
struct Registrar {
    explicit Registrar(const char *name)
    {
        entries().push_back({QString::fromLatin1(name), [] { return std::make_unique<T>(); }});
    }
};

} // namespace TestRegistry

#define NORVANE_TEST_CLASS(Class) static const TestRegistry::Registrar<Class> registrar##Class(#Class);
// A class whose tests also run with the reads and bulk writes of TestDatabase on Qt's
// driver, the path every statement takes on the server: CTest lists it a second time as
// "<folder>.<Class>.driverPath", with NORVANE_STATEMENT_PATH=driver.
#define NORVANE_TEST_CLASS_ON_BOTH_PATHS(Class) NORVANE_TEST_CLASS(Class)
