/*
 * Checks the TList container: what a range-for walk hands out when the list is changed during the
 * walk, and release of a million-element list. It also covers stable sorting under any comparator
 * result, access at the ends and by position, removal by identity for shared pointers and by
 * content for strings, and independent copies. The helpers build int lists from vectors and lists
 * of shared Items that remember their starting position, so the order after a sort can be read
 * back.
 */
#include "platform/TList.h"

#include "platform/Strings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Only key is compared when sorting, so equal keys show through order whether their relative order
// survived.
struct Item {
    int key = 0;
    int order = 0; // position before sorting, to check stability
};
using ItemPtr = std::shared_ptr<Item>;

TList<int> listOf(std::vector<int> values)
{
    return TList<int>::FromArray(values);
}

// Walks the list, calling `act` on each element handed out, and returns what
// was handed out.
template <class Act>
std::vector<int> visit(TList<int> &list, Act act)
{
    // The value is recorded before act runs, so it counts as handed out even when act removes it.
    // act runs while the iterator stands on v, which is what lets the callers change the list
    // mid-walk.
    std::vector<int> seen;
    for (int v : list) {
        seen.push_back(v);
        act(v);
    }
    return seen;
}

TList<ItemPtr> items(const std::vector<int> &keys)
{
    TList<ItemPtr> list;
    for (std::size_t i = 0; i < keys.size(); ++i)
        list.AddLast(std::make_shared<Item>(Item{keys[i], static_cast<int>(i)}));
    return list;
}

std::vector<int> orders(const TList<ItemPtr> &list)
{
    std::vector<int> out;
    for (const ItemPtr &item : list)
        out.push_back(item->order);
    return out;
}

int byKey(const ItemPtr &a, const ItemPtr &b)
{
    // Sort expects a comparator giving a negative, zero or positive result, as this difference of
    // keys does.
    return a->key - b->key;
}

} // namespace

TEST(TListTest, RemovalWhileIterating)
{
    struct Case {
        const char *what;
        // A pair fires each time the walk stands on its first value, and several pairs for one
        // value fire in order. While on 2, "current, then the next" removes 2 and then 3, yet the
        // walk still goes on to 4: a removed link still leads to the next live element.
        std::vector<int> removeWhenAt; // pairs: standing on first, remove second
        std::vector<int> seen;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"current, continues with the next", {2, 2}, {1, 2, 3, 4}, {1, 3, 4}},
        {"every element as it is reached", {1, 1, 2, 2, 3, 3, 4, 4}, {1, 2, 3, 4}, {}},
        {"a later element before it is reached", {1, 3}, {1, 2, 4}, {1, 2, 4}},
        {"the very next one", {2, 3}, {1, 2, 4}, {1, 2, 4}},
        {"the next two", {2, 3, 2, 4}, {1, 2}, {1, 2}},
        {"current, then the next", {2, 2, 2, 3}, {1, 2, 4}, {1, 4}},
        {"an earlier one", {3, 1}, {1, 2, 3, 4}, {2, 3, 4}},
        {"the last while on it", {4, 4}, {1, 2, 3, 4}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TList<int> list = listOf({1, 2, 3, 4});
        const std::vector<int> seen = visit(list, [&](int v) {
            for (std::size_t i = 0; i + 1 < c.removeWhenAt.size(); i += 2)
                if (c.removeWhenAt[i] == v)
                    list.Remove(c.removeWhenAt[i + 1]);
        });
        EXPECT_EQ(seen, c.seen);
        // Count is checked beside the contents so it stays in step with the links after removals
        // made during a walk.
        EXPECT_EQ(list.ToArray(), c.left);
        EXPECT_EQ(list.Count(), static_cast<int>(c.left.size()));
    }
}

TEST(TListTest, ChangesWhileIterating)
{
    // Added at the end: still reached. Cleared: the walk ends.
    TList<int> list = listOf({1, 2});
    // An element added at the end during the walk is still reached, and a Clear while on 2 ends
    // the walk and leaves Count at 0.
    EXPECT_EQ(visit(list, [&](int v) { if (v == 1) list.AddLast(3); }), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(visit(list, [&](int v) { if (v == 2) list.Clear(); }), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Count(), 0);
    list = listOf({1, 2, 3});
    // The comma runs both calls: the current element 1 and the last element 3 go, so the walk
    // moves on to 2 and stops there.
    EXPECT_EQ(visit(list, [&](int v) { if (v == 1) list.RemoveFirst(), list.RemoveLast(); }),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(list.ToArray(), (std::vector<int>{2}));
}

// Long lists must not recurse through their links when released, even when an
// iteration holds on to a run of removed links.
TEST(TListTest, LongListsReleaseWithoutDeepRecursion)
{
    // With a million links, a release that recursed once per link would go a million calls deep.
    constexpr int N = 1000000;
    {
        TList<int> list;
        for (int i = 0; i < N; ++i)
            list.AddLast(i);
        int visited = 0;
        for (int v : list) {
            ++visited;
            if (v == 0)
                list.Clear();
        }
        EXPECT_EQ(visited, 1);
    }
    {
        TList<int> list;
        for (int i = 0; i < N; ++i)
            list.AddLast(i);
        // Standing on the first element, remove every later one in order: each
        // removed link still leads to the next, for the iteration's sake.
        auto it = list.begin();
        // The iterator stands on 0 while 1 to N-1 are removed in order, and then 0 itself goes.
        // Advancing must pass through the whole removed run to reach end().
        for (int i = 1; i < N; ++i)
            list.Remove(i);
        list.RemoveFirst();
        ++it;
        EXPECT_TRUE(it == list.end());
    }
    {
        TList<int> list;
        for (int i = 0; i < N; ++i)
            list.AddLast(i);
        // Moving hands all N links to other and leaves list empty but usable. The move assignment
        // below then releases the million links other held.
        TList<int> other = std::move(list);
        EXPECT_EQ(other.Count(), N);
        EXPECT_EQ(list.Count(), 0); // NOLINT: a moved-from list is empty
        list.AddLast(1);
        EXPECT_EQ(list.Count(), 1);
        other = std::move(list); // the million links go here
        EXPECT_EQ(other.ToArray(), std::vector<int>{1});
    }
}

TEST(TListTest, SortIsStable)
{
    struct Case {
        const char *what;
        std::vector<int> keys;
        bool ascending;
        std::vector<int> orders;
    };
    // Descending keeps equal keys in their first order too, so it is not an ascending sort
    // reversed. In "ties, descending", key 2 gives orders 0 and 2, key 1 gives 1 and 3, then 4.
    const Case cases[] = {
        {"all equal", {5, 5, 5, 5, 5}, true, {0, 1, 2, 3, 4}},
        {"all equal, descending", {5, 5, 5, 5, 5}, false, {0, 1, 2, 3, 4}},
        {"ties", {2, 1, 2, 1, 0}, true, {4, 1, 3, 0, 2}},
        {"ties, descending", {2, 1, 2, 1, 0}, false, {0, 2, 1, 3, 4}},
        {"reversed", {3, 2, 1}, true, {2, 1, 0}},
        {"empty", {}, true, {}},
        {"one", {7}, false, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TList<ItemPtr> list = items(c.keys);
        list.Sort(c.ascending, byKey);
        EXPECT_EQ(orders(list), c.orders);
    }
}

// A comparator that answers with the extremes of int must work descending too.
TEST(TListTest, SortWithExtremeComparisons)
{
    TList<int> list = listOf({1, 3, 2});
    // With these results, descending order cannot come from negating the comparator, since
    // negating INT_MIN overflows int.
    const auto extreme = [](const int &a, const int &b) {
        return a < b ? std::numeric_limits<int>::min() : (a > b ? std::numeric_limits<int>::max() : 0);
    };
    list.Sort(false, extreme);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{3, 2, 1}));
    list.Sort(true, extreme);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{1, 2, 3}));
}

TEST(TListTest, AccessByPositionAndEnds)
{
    // An empty list gives a default-constructed value, nullptr here, from each end accessor, each
    // removal and each out-of-range index.
    TList<ItemPtr> empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Last(), nullptr);
    EXPECT_EQ(empty.RemoveFirst(), nullptr);
    EXPECT_EQ(empty.RemoveLast(), nullptr);
    EXPECT_EQ(empty.ValueAtIndex(0), nullptr);

    TList<int> list = listOf({10, 20, 30});
    list.AddFirst(5);
    struct Case { int index; int value; };
    // Indices 4, -1 and INT_MIN fall outside the four elements and give 0, the default int.
    const Case cases[] = {{0, 5}, {3, 30}, {4, 0}, {-1, 0}, {std::numeric_limits<int>::min(), 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.ValueAtIndex(c.index), c.value);
    }
    EXPECT_EQ(list.First(), 5);
    EXPECT_EQ(list.Last(), 30);
    EXPECT_EQ(list.RemoveLast(), 30);
    EXPECT_EQ(list.RemoveFirst(), 5);
    EXPECT_EQ(list.ToArray(), (std::vector<int>{10, 20}));
}

TEST(TListTest, RemoveByIdentityAndByContent)
{
    // Objects: identity, not equal content.
    const ItemPtr a = std::make_shared<Item>(Item{1, 0});
    // twin has the same content as a but is a different object. Shared pointers compare by
    // identity, so twin never matches a, Remove takes only the first match, and Remove gives false
    // once no match is left.
    const ItemPtr twin = std::make_shared<Item>(Item{1, 0});
    TList<ItemPtr> objects;
    objects.AddLast(a);
    objects.AddLast(twin);
    objects.AddLast(a);
    EXPECT_FALSE(objects.Contains(std::make_shared<Item>(Item{1, 0})));
    EXPECT_TRUE(objects.Remove(a));
    EXPECT_EQ(objects.First(), twin);  // the first equal one went
    EXPECT_EQ(objects.Last(), a);
    EXPECT_TRUE(objects.Remove(a));
    EXPECT_FALSE(objects.Remove(a));
    EXPECT_FALSE(objects.Contains(a));
    EXPECT_EQ(objects.Count(), 1);

    // Strings: content.
    TList<String> names;
    // Strings compare by content, so a concatenated copy matches. The comparison is case
    // sensitive, so "ANNA" does not match.
    names.AddLast(u"anna");
    names.AddLast(u"bob");
    names.AddLast(String(u"an") + u"na");
    EXPECT_TRUE(names.Contains(String(u"bo") + u"b"));
    EXPECT_TRUE(names.Remove(String(u"anna")));
    EXPECT_EQ(names.ToArray(), (std::vector<String>{u"bob", u"anna"}));
    EXPECT_FALSE(names.Remove(u"ANNA"));
}

TEST(TListTest, CopiesAreIndependent)
{
    TList<int> list = listOf({1, 2});
    // The copy holds its own links, so later changes to either list do not show in the other.
    TList<int> copy = list;
    copy.AddLast(3);
    list.Remove(1);
    EXPECT_EQ(list.ToArray(), std::vector<int>{2});
    EXPECT_EQ(copy.ToArray(), (std::vector<int>{1, 2, 3}));
    // Self-assignment must copy the elements before releasing the old links, or the list would
    // empty itself.
    copy = copy; // self-assignment keeps the content
    EXPECT_EQ(copy.Count(), 3);
}
