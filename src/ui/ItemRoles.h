#pragma once

#include <Qt>

// The item data roles of the program's lists, trees and combo boxes: what an item
// stands for travels in these, apart from the text it shows.
namespace ItemRole {
enum : int {
    Key = Qt::UserRole + 1, // the item's key (a department node's: the tree's prefix and the code)
    Name,                   // the name as stored, whatever the shown text makes of it
    Kind,                   // which sort of item a node of a mixed tree is
    Holder,                 // who holds the post an item stands for
};
} // namespace ItemRole
