#pragma once
// The one instance of a kind in use: the running game's root, its music, its promotion panel,
// and each service's state. A service keeps the static functions the rules call (Data::money(),
// Needs::updateNeeds()) and reaches its state through here, so two games (two profiles, a test
// after a test) never share a field and nothing has to be reset by hand.

namespace game {

/// The T in use, or null. Whoever makes one sets it and clears it as it goes.
template <typename T>
class Current {
public:
    [[nodiscard]] static T* get() { return current_; }
    static void set(T& t) { current_ = &t; }
    /// Only the one in use is forgotten: a newer one made before `t` went stays.
    static void clear(const T& t) {
        if (current_ == &t) current_ = nullptr;
    }

private:
    static inline T* current_ = nullptr;
};

/// A service's state: the running game's, or, with no game alive, a spare one, so a test can build
/// a part on its own. The spare is made new as a game ends.
template <typename T>
class StateOf {
public:
    [[nodiscard]] static T& get() {
        T* t = Current<T>::get();
        return t ? *t : spare();
    }
    /// The spare as a fresh run has it.
    static void renewSpare() { spare() = T{}; }

private:
    static T& spare() {
        static T s;
        return s;
    }
};

/// A service's state held by the game: in use from its making to its end, when the spare, in use
/// again, is made new (whatever a test did to it before the game is gone).
template <typename T>
class Owned {
public:
    Owned() { Current<T>::set(value_); }
    ~Owned() {
        Current<T>::clear(value_);
        StateOf<T>::renewSpare();
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    [[nodiscard]] T& get() { return value_; }

private:
    T value_;
};

}  // namespace game
