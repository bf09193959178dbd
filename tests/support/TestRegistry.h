#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Each folder's test executable runs every test class registered in it, one after
// another, under one QApplication.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<Factory> &factories();

template <class T>
struct Registrar {
    Registrar() { factories().push_back([] { return std::make_unique<T>(); }); }
};

} // namespace TestRegistry

#define NORVANE_TEST_CLASS(Class) static const TestRegistry::Registrar<Class> registrar##Class;
