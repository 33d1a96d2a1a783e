/*
 * Keeps search nodes in bucket chains linked through Node::next, and the table stores only the
 * bucket heads. The constructor makes a single empty bucket. SetBits replaces the bucket array and
 * drops every chain, though the nodes themselves are not touched. The Iterator keeps a pointer to
 * the link that names its current node, so Unlink and Erase splice the chain in place without a
 * second walk.
 */
#include "pathfind/NodeHashTable.h"

NodeHashTable::NodeHashTable() : buckets_(new Node*[1]{nullptr}) {}

int32_t NodeHashTable::SetBits(int32_t bits) {
  if (bits > kMaxBits) bits = kMaxBits;
  if (bits < 0) bits = 0;
  // Clearing bit 0 gives x and y equal halves: 7 becomes 6, which makes 64 buckets indexed by 3
  // bits of each coordinate.
  bits &= ~1;
  bits_ = bits;
  buckets_.reset();
  buckets_.reset(new Node*[BucketCount()]);
  ClearBuckets();
  return bits_;
}

int NodeHashTable::Insert(Node* node) {
  if (!node) return 0;
  Node*& head = buckets_[BucketIndex(node->x, node->y)];
  for (Node* n = head; n; n = n->next)
    if (n == node) return 0;
  node->next = head;
  head = node;
  return 1;
}

int32_t NodeHashTable::Count() const {
  int32_t count = 0;
  for (uint32_t b = 0; b < BucketCount(); ++b)
    for (Node* n = buckets_[b]; n; n = n->next) ++count;
  return count;
}

void NodeHashTable::ClearBuckets() {
  for (uint32_t b = 0; b < BucketCount(); ++b) buckets_[b] = nullptr;
}

void NodeHashTable::Clear(NodeFactory& factory) {
  // Count walks every chain, so as many nodes go back to the factory as are chained here.
  factory.GiveBack(Count());
  ClearBuckets();
}

Node* NodeHashTable::Iterator::Find(int32_t x, int32_t y) {
  bucket_ = table_.BucketIndex(x, y);
  link_ = &table_.buckets_[bucket_];
  for (node_ = *link_; node_; link_ = &node_->next, node_ = *link_)
    if (node_->x == x && node_->y == y) return node_;
  link_ = nullptr;
  return nullptr;
}

Node* NodeHashTable::Iterator::Unlink() {
  Node* node = node_;
  if (!node) return nullptr;
  *link_ = node->next;
  node_ = nullptr;
  link_ = nullptr;
  return node;
}

Node* NodeHashTable::Iterator::First() { return SettleFrom(0); }

Node* NodeHashTable::Iterator::Next() {
  if (!node_) return nullptr;
  link_ = &node_->next;
  node_ = *link_;
  return node_ ? node_ : SettleFrom(bucket_ + 1);
}

Node* NodeHashTable::Iterator::Erase() {
  if (!node_) return nullptr;
  *link_ = node_->next;
  node_ = *link_;
  return node_ ? node_ : SettleFrom(bucket_ + 1);
}

Node* NodeHashTable::Iterator::SettleFrom(uint32_t bucket) {
  for (bucket_ = bucket; bucket_ < table_.BucketCount(); ++bucket_) {
    link_ = &table_.buckets_[bucket_];
    if ((node_ = *link_)) return node_;
  }
  node_ = nullptr;
  link_ = nullptr;
  return nullptr;
}
