// Hand-written members of the prize entries that stand for several items of one kind
// (wire::PrizePrizeBox, wire::WildCard), inside their classes. Not a wire field: never read,
// written, compared or printed.

int32_t Amount() const {
  return entryAmount_;
}
void SetAmount(int32_t v) {
  entryAmount_ = v;
}

private:
int32_t entryAmount_ = 1;

public:
