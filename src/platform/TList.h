#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// Doubly linked list of object references with the iteration rule the game's
// update loops rely on: the next link is fetched before the current element is
// handed out, so the element just handed out may be removed while iterating.
// Removed links are marked dead and keep their forward pointer, so removing any
// element (even the one fetched next) never leaves an iteration dangling; dead
// links are skipped.
template <class T>
class TList {
    struct Link {
        Link() = default;
        Link(const Link &) = delete;
        Link &operator=(const Link &) = delete;
        // Releases a run of links that only this one still holds in a loop: a
        // removed link keeps its forward pointer, and letting shared_ptr free a
        // long run recursively would overflow the stack.
        ~Link()
        {
            std::shared_ptr<Link> run = std::move(next);
            while (run && run.use_count() == 1)
                run = std::move(run->next);
        }

        T value;
        bool dead = false;
        std::shared_ptr<Link> next;
        std::weak_ptr<Link> prev;
    };

public:
    class Iterator {
    public:
        Iterator() = default;
        explicit Iterator(std::shared_ptr<Link> link) : current(skipDead(std::move(link)))
        {
            fetchNext();
        }
        T &operator*() const { return current->value; }
        T *operator->() const { return &current->value; }
        Iterator &operator++()
        {
            current = skipDead(upcoming);
            fetchNext();
            return *this;
        }
        bool operator==(const Iterator &other) const { return current == other.current; }

    private:
        static std::shared_ptr<Link> skipDead(std::shared_ptr<Link> link)
        {
            while (link && link->dead)
                link = link->next;
            return link;
        }
        void fetchNext() { upcoming = current ? current->next : nullptr; }

        std::shared_ptr<Link> current;
        std::shared_ptr<Link> upcoming;
    };

    TList() = default;
    TList(const TList &other) { for (const T &v : other) AddLast(v); }
    TList &operator=(const TList &other)
    {
        if (this != &other) {
            Clear();
            for (const T &v : other) AddLast(v);
        }
        return *this;
    }
    // A moved-from list is empty.
    TList(TList &&other) noexcept
        : head(std::move(other.head)), tail(std::move(other.tail)), count(other.count)
    {
        other.count = 0;
    }
    TList &operator=(TList &&other) noexcept
    {
        if (this != &other) {
            Clear();
            head = std::move(other.head);
            tail = std::move(other.tail);
            count = other.count;
            other.count = 0;
        }
        return *this;
    }
    ~TList() { Clear(); }

    Iterator begin() const { return Iterator(head); }
    Iterator end() const { return Iterator(); }

    void AddLast(T value)
    {
        auto link = std::make_shared<Link>();
        link->value = std::move(value);
        link->prev = tail;
        if (tail)
            tail->next = link;
        else
            head = link;
        tail = link;
        ++count;
    }
    void AddFirst(T value)
    {
        auto link = std::make_shared<Link>();
        link->value = std::move(value);
        link->next = head;
        if (head)
            head->prev = link;
        else
            tail = link;
        head = link;
        ++count;
    }
    // First and Last of an empty list give a default value (Null for references).
    T First() const { return head ? head->value : T(); }
    T Last() const { return tail ? tail->value : T(); }
    T RemoveFirst()
    {
        if (!head)
            return T();
        T value = head->value;
        unlink(head);
        return value;
    }
    T RemoveLast()
    {
        if (!tail)
            return T();
        T value = tail->value;
        unlink(tail);
        return value;
    }
    // Removes the first element equal to value; returns whether one was found.
    bool Remove(const T &value)
    {
        for (auto link = head; link; link = link->next)
            if (link->value == value) {
                unlink(link);
                return true;
            }
        return false;
    }
    bool Contains(const T &value) const
    {
        for (auto link = head; link; link = link->next)
            if (link->value == value)
                return true;
        return false;
    }
    int Count() const { return static_cast<int>(count); }
    bool IsEmpty() const { return count == 0; }
    void Clear()
    {
        // Unlink iteratively: a long chain of shared_ptr would recurse on destruction.
        while (head)
            unlink(head);
    }
    // Default value when i is out of range.
    T ValueAtIndex(int i) const
    {
        if (i < 0)
            return T();
        for (auto link = head; link; link = link->next)
            if (i-- == 0)
                return link->value;
        return T();
    }
    std::vector<T> ToArray() const
    {
        std::vector<T> out;
        out.reserve(count);
        for (auto link = head; link; link = link->next)
            out.push_back(link->value);
        return out;
    }
    static TList FromArray(const std::vector<T> &values)
    {
        TList list;
        for (const T &v : values)
            list.AddLast(v);
        return list;
    }
    // Stable sort. compare(a, b) returns <0, 0 or >0; descending reverses the
    // order of unequal elements only, so equal elements always keep their order.
    void Sort(bool ascending, const std::function<int(const T &, const T &)> &compare)
    {
        std::vector<T> values = ToArray();
        std::vector<T> buffer(values.size());
        mergeSort(values, buffer, 0, values.size(), ascending, compare);
        Clear();
        for (T &v : values)
            AddLast(std::move(v));
    }

private:
    static void mergeSort(std::vector<T> &v, std::vector<T> &tmp, std::size_t lo, std::size_t hi,
                          bool ascending, const std::function<int(const T &, const T &)> &compare)
    {
        if (hi - lo < 2)
            return;
        const std::size_t mid = lo + (hi - lo) / 2;
        mergeSort(v, tmp, lo, mid, ascending, compare);
        mergeSort(v, tmp, mid, hi, ascending, compare);
        std::size_t a = lo, b = mid, o = lo;
        while (a < mid && b < hi) {
            // Take from the right half only when strictly before: keeps equal
            // elements in order. No negation, so any int the comparator returns works.
            const int c = compare(v[b], v[a]);
            const bool rightFirst = ascending ? c < 0 : c > 0;
            tmp[o++] = rightFirst ? std::move(v[b++]) : std::move(v[a++]);
        }
        while (a < mid)
            tmp[o++] = std::move(v[a++]);
        while (b < hi)
            tmp[o++] = std::move(v[b++]);
        for (std::size_t i = lo; i < hi; ++i)
            v[i] = std::move(tmp[i]);
    }

    void unlink(const std::shared_ptr<Link> &linkRef)
    {
        std::shared_ptr<Link> link = linkRef; // keep alive while relinking
        std::shared_ptr<Link> before = link->prev.lock();
        if (before)
            before->next = link->next;
        else
            head = link->next;
        if (link->next)
            link->next->prev = before;
        else
            tail = before;
        link->dead = true; // its next pointer stays, for iterations standing on it
        --count;
    }

    std::shared_ptr<Link> head;
    std::shared_ptr<Link> tail;
    std::size_t count = 0;
};
