#pragma once

#include <QString>

#include <stdexcept>

// The size the generated data is made at, read from NORVANE_BENCH_SIZE: Size::full()
// for "full", Size::small() when it is unset or "small"; any other value throws
// std::invalid_argument, so a mistyped size is not quietly run small.
template <class Size>
Size sizeFromEnvironment()
{
    const QString wanted = qEnvironmentVariable("NORVANE_BENCH_SIZE");
    if (wanted.isEmpty() || wanted == QLatin1String("small"))
        return Size::small();
    if (wanted == QLatin1String("full"))
        return Size::full();
    throw std::invalid_argument("NORVANE_BENCH_SIZE must be \"small\" or \"full\"");
}
