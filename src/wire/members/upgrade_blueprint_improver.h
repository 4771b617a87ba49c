// Hand-written members of wire::UpgradeBlueprintImprover, inside its class.

// The card's colour (red, green, blue, alpha in 0..1) from its type, set or not: MODIFY_1 blue,
// MODIFY_2 yellow, MODIFY_3 black, every other type green.
glm::vec4 Color() const;

// An entry that stands for several cards of one type has IsGroup set and the count in Amount.
// Neither is a wire field: not read, written, compared or printed.
int32_t Amount() const {
  return amount_;
}
void SetAmount(int32_t v) {
  amount_ = v;
}
bool IsGroup() const {
  return isGroup_;
}
void SetIsGroup(bool v) {
  isGroup_ = v;
}

private:
int32_t amount_ = 1;
bool isGroup_ = false;

public:
