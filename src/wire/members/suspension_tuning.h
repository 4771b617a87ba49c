// Hand-written members of wire::SuspensionTuning, inside its class.

// Whether two tunings hold the same values, for the tuning panel's buttons: the same object,
// or two maps of one size where no shared parameter differs. The flags play no part.
bool EqualsOptimized(const ::Ptr<SuspensionTuning>& other) const;
