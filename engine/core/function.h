#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vosk {

// Number of arguments of a call signature R(Args...).
template <typename Sig>
struct SignatureArity;

template <typename R, typename... Args>
struct SignatureArity<R(Args...)> {
    static constexpr int value = static_cast<int>(sizeof...(Args));
};

// An owned, polymorphic callable. Owners copy one by cloning it, never by sharing it.
template <typename Sig, int N = SignatureArity<Sig>::value>
class Functor;

template <typename R, typename... Args, int N>
class Functor<R(Args...), N> {
    static_assert(N == static_cast<int>(sizeof...(Args)), "N must be the number of arguments");

  public:
    using Signature = R(Args...);

    Functor() = default;
    virtual ~Functor() = default;
    // A new functor of the same kind with copies of all fields; the caller owns it.
    virtual Functor* clone() const = 0;
    virtual R call(Args... args) = 0;

  protected:
    Functor(const Functor&) = default;
    Functor& operator=(const Functor&) = default;
};

// Owns exactly one functor (null only after it has been handed on); copies clone it.
template <typename Sig, int N = SignatureArity<Sig>::value>
class Function;

template <typename R, typename... Args, int N>
class Function<R(Args...), N> {
  public:
    using FunctorType = Functor<R(Args...), N>;

    Function() = default;
    // Takes over the functor.
    explicit Function(FunctorType* functor) : functor_(functor) {}
    explicit Function(std::unique_ptr<FunctorType> functor) : functor_(std::move(functor)) {}
    Function(const Function& other)
        : functor_(other.functor_ ? other.functor_->clone() : nullptr) {}
    Function(Function&& other) noexcept = default;
    Function& operator=(const Function& other) {
        if (this != &other) {
            reset(other.functor_ ? other.functor_->clone() : nullptr);
        }
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            reset(other.functor_.release());
        }
        return *this;
    }
    ~Function() = default;

    // Destroys the held functor first, unless it is the very object passed in.
    void reset(FunctorType* functor = nullptr) {
        if (functor == functor_.get()) {
            return;
        }
        functor_.reset();
        functor_.reset(functor);
    }

    // Hands the functor on; this Function is empty afterwards.
    FunctorType* release() { return functor_.release(); }

    FunctorType* functor() const { return functor_.get(); }
    explicit operator bool() const { return functor_ != nullptr; }

    R operator()(Args... args) const { return functor_->call(std::forward<Args>(args)...); }

  private:
    std::unique_ptr<FunctorType> functor_;
};

// Calls a plain function.
template <typename Sig, int N = SignatureArity<Sig>::value>
class FunctionPointerFunctor;

template <typename R, typename... Args, int N>
class FunctionPointerFunctor<R(Args...), N> : public Functor<R(Args...), N> {
  public:
    using Pointer = R (*)(Args...);

    explicit FunctionPointerFunctor(Pointer function) : function_(function) {}
    FunctionPointerFunctor* clone() const override { return new FunctionPointerFunctor(*this); }
    R call(Args... args) override { return function_(std::forward<Args>(args)...); }

  private:
    Pointer function_;
};

// Calls a member function on an object that it does not own: the call's own arguments first,
// then the bound values in order. The object must outlive the functor and all its clones.
template <typename Sig, typename Object, typename Member, typename... Bound>
class MemberFunctor;

template <typename R, typename... Args, typename Object, typename Member, typename... Bound>
class MemberFunctor<R(Args...), Object, Member, Bound...>
    : public Functor<R(Args...), static_cast<int>(sizeof...(Args))> {
    static_assert(sizeof...(Bound) <= 5, "at most five bound values");

  public:
    MemberFunctor(Member member, Object* object, Bound... bound)
        : member_(member), object_(object), bound_(std::move(bound)...) {}

    MemberFunctor* clone() const override { return new MemberFunctor(*this); }

    R call(Args... args) override {
        return invoke(std::index_sequence_for<Bound...>(), std::forward<Args>(args)...);
    }

  private:
    template <size_t... I>
    R invoke(std::index_sequence<I...>, Args&&... args) {
        return static_cast<R>(
            (object_->*member_)(std::forward<Args>(args)..., std::get<I>(bound_)...));
    }

    Member member_;
    Object* object_;
    std::tuple<Bound...> bound_;
};

// A bound member functor over `object->member` with the given values bound after the call's
// arguments. Sig is the signature callers see.
template <typename Sig, typename Object, typename Member, typename... Bound>
MemberFunctor<Sig, Object, Member, std::decay_t<Bound>...>* bindMember(Member member,
                                                                       Object* object,
                                                                       Bound&&... bound) {
    return new MemberFunctor<Sig, Object, Member, std::decay_t<Bound>...>(
        member, object, std::forward<Bound>(bound)...);
}

// Holds the data of a further functor (a copy of it, by value) and a member of a target object
// that takes a Function. Each call makes that further functor afresh, passes it to the member
// in a Function of its own (the member clones it if it keeps it) and destroys it afterwards.
// Used to post a prepared call, e.g. a button that queues the next deferred call.
template <typename Sig, typename Target, typename Member, typename Inner>
class ForwardingFunctor;

template <typename R, typename... Args, typename Target, typename Member, typename Inner>
class ForwardingFunctor<R(Args...), Target, Member, Inner>
    : public Functor<R(Args...), static_cast<int>(sizeof...(Args))> {
  public:
    using InnerFunction = Function<typename Inner::Signature>;

    ForwardingFunctor(Member member, Target* target, const Inner& inner)
        : member_(member), target_(target), inner_(inner) {}

    ForwardingFunctor* clone() const override { return new ForwardingFunctor(*this); }

    R call(Args... args) override {
        InnerFunction further(new Inner(inner_));
        if constexpr (std::is_void_v<R>) {
            (target_->*member_)(further, std::forward<Args>(args)...);
        } else {
            return static_cast<R>((target_->*member_)(further, std::forward<Args>(args)...));
        }
    }

  private:
    Member member_;
    Target* target_;
    Inner inner_;
};

template <typename Sig, typename Target, typename Member, typename Inner>
ForwardingFunctor<Sig, Target, Member, Inner>* forwardTo(Member member, Target* target,
                                                         const Inner& inner) {
    return new ForwardingFunctor<Sig, Target, Member, Inner>(member, target, inner);
}

// Wraps any copyable callable (a lambda, say) as a functor; cloning copies the callable.
template <typename Sig, typename Callable>
class CallableFunctor;

template <typename R, typename... Args, typename Callable>
class CallableFunctor<R(Args...), Callable>
    : public Functor<R(Args...), static_cast<int>(sizeof...(Args))> {
  public:
    explicit CallableFunctor(Callable callable) : callable_(std::move(callable)) {}
    CallableFunctor* clone() const override { return new CallableFunctor(*this); }
    R call(Args... args) override { return callable_(std::forward<Args>(args)...); }

  private:
    Callable callable_;
};

template <typename Sig, typename Callable>
Function<Sig> makeFunction(Callable callable) {
    return Function<Sig>(new CallableFunctor<Sig, std::decay_t<Callable>>(std::move(callable)));
}

// Thread body for Thread::start: calls the Function<void()> that arg points to once and
// returns 0. The Function must stay alive until the call has returned.
int runFunction(void* function);

}  // namespace vosk
