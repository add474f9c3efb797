// Host/core/Set.h
#pragma once
#include <QtGlobal>

#include <initializer_list>

// A set of enumeration values stored as a bit mask, bit n for ordinal n, as templates store sets.
template<typename Enum, int MemberCount> class TSet
{
    static_assert(MemberCount > 0 && MemberCount <= 32, "a set is stored in four bytes");

public:
    constexpr TSet() = default;
    // A set holding members.
    constexpr TSet(std::initializer_list<Enum> members)
    {
        for (Enum member : members)
            FBits |= bit(member);
    }
    // The set whose members are the bits set in bits (member n as bit n); bits beyond the members are
    // dropped.
    static constexpr TSet fromRaw(quint32 bits)
    {
        TSet set;
        set.FBits = bits & allBits();
        return set;
    }

    // Whether the set holds member.
    constexpr bool contains(Enum member) const { return (FBits & bit(member)) != 0; }
    // Adds member.
    constexpr void include(Enum member) { FBits |= bit(member); }
    // Removes member.
    constexpr void exclude(Enum member) { FBits &= ~bit(member); }
    // Whether the set holds no member.
    constexpr bool isEmpty() const { return FBits == 0; }
    // The members as bits, member n as bit n.
    constexpr quint32 raw() const { return FBits; }

    friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }
    friend constexpr TSet operator+(TSet a, TSet b) { return fromRaw(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return fromRaw(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return fromRaw(a.FBits & b.FBits); }

private:
    static constexpr quint32 allBits() { return MemberCount == 32 ? ~0u : (1u << MemberCount) - 1u; }
    static constexpr quint32 bit(Enum member)
    {
        const int ordinal = static_cast<int>(member);
        return ordinal >= 0 && ordinal < MemberCount ? 1u << ordinal : 0u;
    }

    quint32 FBits = 0;
};
