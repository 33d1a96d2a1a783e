// The doubly linked list behind the player lists and message queues: nodes
// own their value, and a node stays where it is until it is removed, so
// callers can hold node pointers while they walk and remove.
#pragma once

#include <cstdint>
#include <utility>

template <typename T>
class LinkedList {
 public:
  struct Node {
    Node* previous = nullptr;
    Node* next = nullptr;
    T value;
  };

  LinkedList() = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  ~LinkedList() { Clear(); }

  Node* Head() const { return head_; }
  Node* Tail() const { return tail_; }
  int32_t Count() const { return count_; }

  // Appends a node with a default value and hands it out to be filled.
  Node* Append() {
    Node* node = new Node;
    node->previous = tail_;
    if (tail_ != nullptr)
      tail_->next = node;
    else
      head_ = node;
    tail_ = node;
    ++count_;
    return node;
  }

  void Remove(Node* node) {
    if (node->previous != nullptr)
      node->previous->next = node->next;
    else
      head_ = node->next;
    if (node->next != nullptr)
      node->next->previous = node->previous;
    else
      tail_ = node->previous;
    --count_;
    delete node;
  }

  void PopFront() {
    if (head_ != nullptr) Remove(head_);
  }

  void Clear() {
    while (head_ != nullptr) PopFront();
  }

  // The node at a position; null for a negative index or one >= Count().
  Node* At(int32_t index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* node = head_;
    for (int32_t i = 0; i < index; ++i) node = node->next;
    return node;
  }

  // Removes every node whose value matches; returns how many went.
  template <typename Predicate>
  int32_t RemoveIf(Predicate matches) {
    int32_t removed = 0;
    for (Node* node = head_; node != nullptr;) {
      Node* next = node->next;
      if (matches(node->value)) {
        Remove(node);
        ++removed;
      }
      node = next;
    }
    return removed;
  }

  template <typename Predicate>
  Node* FindFirst(Predicate matches) const {
    for (Node* node = head_; node != nullptr; node = node->next)
      if (matches(node->value)) return node;
    return nullptr;
  }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};
